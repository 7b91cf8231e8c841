#pragma once
#include <cstdint>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/render/Bitmap.h"

namespace eng {

/// A picture the renderers draw: pixels kept on the CPU side (so the
/// software backend, tests and destructible ground can read and change them)
/// and uploaded to a backend when drawn. Loaded from a PNG or from a vector
/// drawing in JSON; both give the same thing.
class Texture : public Resource {
public:
    explicit Texture(Bitmap image);
    static std::vector<std::string> Extensions() { return {".png", ".json"}; }
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, Resources& from);

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    const Bitmap& Pixels() const { return image_; }
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    /// Change the pixels; the next draw uploads them again.
    Bitmap& EditPixels();
    void Replace(Bitmap image);
    uint64_t Serial() const { return serial_; }
    uint64_t Version() const { return version_; }

    bool smooth = true;  ///< linear filtering when scaled

private:
    Bitmap image_;
    uint64_t serial_;
    uint64_t version_ = 1;
};

}  // namespace eng
