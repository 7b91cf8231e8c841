#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/log/Log.h"

namespace eng {

AudioClip::~AudioClip() {
    if (chunk_) Mixer::Get()->FreeChunk(static_cast<Mix_Chunk*>(chunk_));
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
    // Asked for only once a device plays, so the mixer is open.
    const Mixer* mixer = Mixer::Get();
    if (!chunk_ && mixer) {
        chunk_ = mixer->LoadWAV_RW(SDL_RWFromFile(file_.string().c_str(), "rb"), 1);
        if (!chunk_) Log::Warning("Sound {} could not reach the mixer: {}", file_.string(), SDL_GetError());
    }
    return chunk_;
}

}  // namespace eng
