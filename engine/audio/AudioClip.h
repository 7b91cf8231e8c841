#pragma once
#include <filesystem>
#include <memory>

#include "engine/content/Resources.h"

namespace eng {

/// A sound loaded from a WAV file: its length is known without a device;
/// the samples reach the mixer the first time it plays on a real one.
class AudioClip : public Resource {
public:
    ~AudioClip() override;
    static std::vector<std::string> Extensions() { return {".wav"}; }
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, Resources& from);

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::filesystem::path& File() const { return file_; }

    /// The mixer's chunk (a Mix_Chunk*), loaded on first use.
    void* Chunk();

private:
    std::filesystem::path file_;
    float length_ = 0;
    int frequency_ = 0, channels_ = 0;
    void* chunk_ = nullptr;
};

}  // namespace eng
