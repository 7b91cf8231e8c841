/*
 * Loads a WAV file in two stages. LoadFile walks the chunk headers for the format and length,
 * without reading samples; Chunk gives the file to the mixer on first request and keeps the
 * result. The clip owns that mixer chunk and frees it in its destructor.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace eng {

AudioClip::~AudioClip() {
    if (chunk_) Mixer::Get()->FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

namespace {

/// The format and sample bytes of a WAV file, read from its chunk headers alone: a clip's
/// length is known without reading its samples or opening SDL.
struct WavHead {
    int frequency = 0, channels = 0, bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// Reads n bytes, at most 4, as a little-endian number whatever the host's byte order: 44 AC in hex
// becomes 0xAC44, which is 44100.
std::uint32_t Le(const unsigned char* p, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Fills why whenever it returns nothing, so the caller can log the reason.
std::optional<WavHead> ReadWavHead(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    WavHead head;
    bool format = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = Le(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // Leaving the loop leads to the shared failure message at the end.
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            const std::uint32_t code = Le(fmt, 2);
            // Plain samples only: what the mixer is given is what the length is counted from.
            if (code != 1 && code != 3) {
                why = "its samples are compressed (format " + std::to_string(code) + ")";
                return std::nullopt;
            }
            head.channels = static_cast<int>(Le(fmt + 2, 2));
            head.frequency = static_cast<int>(Le(fmt + 4, 4));
            head.bitsPerSample = static_cast<int>(Le(fmt + 14, 2));
            format = true;
            // Skips what is left of the format chunk after the 16 bytes read: a size of 18 skips
            // 2. RIFF pads odd-sized chunks with one byte, hence size & 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come before the samples, since the byte count means nothing without
            // it.
            if (!format) break;
            head.dataBytes = size;
            return head;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    why = "it has no format and samples";
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, Resources&) {
    std::string why;
    const auto head = ReadWavHead(file, why);
    // These minimums also keep the divisions below away from zero: 8 bits and one channel still
    // make one byte per frame.
    if (!head || head->channels < 1 || head->frequency < 1 || head->bitsPerSample < 8) {
        Log::Error("Sound {} could not be read: {}", file.string(), head ? "its format is out of range" : why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->file_ = file;
    clip->frequency_ = head->frequency;
    clip->channels_ = head->channels;
    const std::uint32_t bytesPerFrame = static_cast<std::uint32_t>(head->bitsPerSample / 8 * head->channels);
    // For 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 data bytes are 44100 frames, or
    // 1 second. The integer division drops an incomplete last frame.
    clip->length_ = static_cast<float>(head->dataBytes / bytesPerFrame) / static_cast<float>(head->frequency);
    return clip;
}

void* AudioClip::Chunk() {
    // Asked for only once a device plays, so the mixer is open.
    const Mixer* mixer = Mixer::Get();
    if (!chunk_ && mixer) {
        // The final 1 makes the mixer close the opened file itself. After a failure chunk_ stays
        // null, so the next call tries again.
        chunk_ = mixer->LoadWAV_RW(SDL_RWFromFile(file_.string().c_str(), "rb"), 1);
        if (!chunk_) Log::Warning("Sound {} could not reach the mixer: {}", file_.string(), SDL_GetError());
    }
    return chunk_;
}

}  // namespace eng
