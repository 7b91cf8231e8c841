#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"

class SoundPlay;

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

/// Plays sound clips by type through pooled sound players.
class SoundManager : public SceneSingleton<SoundManager> {
    RH_COMPONENT(SoundManager)
public:
    void Describe(eng::Fields& f) override;

    SoundPlay* Play(SoundType soundType);
    void ReleaseSound(SoundPlay* soundPlay);
    const SoundData* GetSoundData(SoundType soundType) const;

private:
    std::vector<SoundData> soundDatas;
    std::map<SoundType, std::vector<eng::Ref<SoundPlay>>> m_soundDictionary;
};
