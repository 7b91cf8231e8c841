#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "game/base/Enums.h"

/// One sound type's registration, set in the content.
struct SoundData {
    SoundType soundType = SoundType::None;
    eng::Asset<eng::AudioClip> audioClip;
    float volume = 1;
    bool autoStop = false;  ///< the player returns to its pool when the clip ends
    void Describe(eng::Fields& f) {
        f("soundType", soundType);
        f("audioClip", audioClip);
        f("volume", volume);
        f("autoStop", autoStop);
    }
};
