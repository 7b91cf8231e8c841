#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/Log.h"

namespace eng {

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, Resources&) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // Reading the header and samples needs no audio device.
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buf, &len)) {
        Log::Error("Sound {} could not be read: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buf);
    auto clip = std::make_shared<AudioClip>();
    clip->file_ = file;
    clip->frequency_ = spec.freq;
    clip->channels_ = spec.channels;
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(spec.format) / 8) * std::max<int>(1, spec.channels);
    if (spec.freq > 0 && bytesPerFrame > 0)
        clip->length_ = static_cast<float>(len / static_cast<Uint32>(bytesPerFrame)) / static_cast<float>(spec.freq);
    return clip;
}

void* AudioClip::Chunk() {
    if (!chunk_) {
        chunk_ = Mix_LoadWAV(file_.string().c_str());
        if (!chunk_) Log::Warning("Sound {} could not reach the mixer: {}", file_.string(), Mix_GetError());
    }
    return chunk_;
}

}  // namespace eng
