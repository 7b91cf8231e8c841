#pragma once
#include <SDL_mixer.h>

namespace eng {

/// The SDL_mixer functions the audio module calls, from the library opened the first
/// time sound goes to a device rather than linked: a run that plays silently (windowless,
/// tests) never loads it and the codec libraries it brings.
struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;

    /// The library, opened on the first call; null (said once in the log) when it cannot be.
    static const Mixer* Get();
};

}  // namespace eng
