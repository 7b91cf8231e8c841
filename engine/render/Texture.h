#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/render/Bitmap.h"

namespace eng {

/// A picture the renderers draw: pixels kept on the CPU side (so the
/// software backend, tests and destructible ground can read and change them)
/// and uploaded to a backend when drawn. Loaded from a PNG or from a vector
/// drawing in JSON; both give the same thing. A drawing the picture cache
/// holds is only sized when loaded; its pixels are read when first asked for,
/// so a start reads only the pictures it draws.
class Texture : public Resource {
public:
    explicit Texture(Bitmap image);
    /// A picture of a known size whose pixels are made by `make` when first asked for.
    Texture(int width, int height, std::function<Bitmap()> make);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    static std::vector<std::string> Extensions() { return {".png", ".json"}; }
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, Resources& from);

    int Width() const { return Made() ? image_.Width() : width_; }
    int Height() const { return Made() ? image_.Height() : height_; }
    const Bitmap& Pixels() const {
        if (!Made()) Make();
        return image_;
    }
    /// Change the pixels; the next draw uploads them again.
    Bitmap& EditPixels();
    void Replace(Bitmap image);
    /// Whether the pixels are there yet (false only for a picture still waiting to be read).
    bool Made() const { return made_.load(std::memory_order_acquire); }
    uint64_t Serial() const { return serial_; }
    uint64_t Version() const { return version_; }

    bool smooth = true;  ///< linear filtering when scaled

private:
    struct Pending;
    void Make() const;

    mutable Bitmap image_;
    int width_ = 0, height_ = 0;  ///< the size promised before the pixels are made
    mutable std::unique_ptr<Pending> pending_;
    mutable std::atomic<bool> made_{true};
    uint64_t serial_;
    uint64_t version_ = 1;
};

}  // namespace eng
