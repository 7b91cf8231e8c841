#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "game/base/Enums.h"

/// One sound type's registration, set in the content.
struct SoundData {
    SoundType soundType = SoundType::None;  ///< the sound this row plays when the game asks for it
    eng::Asset<eng::AudioClip> audioClip;   ///< the clip played
    float volume = 1;                       ///< the clip's volume, 0 to 1
    bool autoStop = false;                  ///< the player returns to its pool when the clip ends
    void Describe(eng::Fields& f) {
        f("soundType", soundType);
        f("audioClip", audioClip);
        f("volume", volume);
        f("autoStop", autoStop);
    }
};
