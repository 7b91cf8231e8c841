#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"
#include "game/sounds/SoundData.h"

class SoundPlay;

/// Plays sound clips by type through pooled sound players.
class SoundManager : public SceneSingleton<SoundManager> {
    RH_COMPONENT(SoundManager)
public:
    void Describe(eng::Fields& f) override;

    SoundPlay* Play(SoundType soundType);
    void ReleaseSound(SoundPlay* soundPlay);
    const SoundData* GetSoundData(SoundType soundType) const;

private:
    std::vector<SoundData> soundDatas;  ///< the game's sounds, one row per sound type
    std::map<SoundType, std::vector<eng::Ref<SoundPlay>>> m_soundDictionary;
};
