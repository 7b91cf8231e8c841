/*
 * Turns a sound type into a playing clip: Play looks up the type's row, takes a player from that
 * type's list or instantiates one, and starts it. For auto-stop types the list holds idle players
 * only, which come back through ReleaseSound.
 */
#include "game/sounds/SoundManager.h"

#include "engine/content/Template.h"
#include "game/data/UserDataManager.h"
#include "game/sounds/SoundPlay.h"

void SoundManager::Describe(eng::Fields& f) {
    f("soundDatas", soundDatas);
}

// The first matching row wins; a later duplicate of the same type is never reached.
const SoundData* SoundManager::GetSoundData(SoundType soundType) const {
    for (const auto& d : soundDatas)
        if (d.soundType == soundType) return &d;
    return nullptr;
}

SoundPlay* SoundManager::Play(SoundType soundType) {
    if (UserDataManager::instance()->Sound() == 0) return nullptr;
    const SoundData* data = GetSoundData(soundType);
    if (!data) return nullptr;
    SoundPlay* player = nullptr;
    auto& list = m_soundDictionary[soundType];
    // Drops references that have gone empty, so front() below yields a live player.
    std::erase_if(list, [](const eng::Ref<SoundPlay>& p) { return !p; });
    if (!list.empty()) {
        player = list.front().get();
        // Taken off the list while it plays, so an overlapping request for the same type gets
        // another player.
        if (data->autoStop) list.erase(list.begin());
    } else {
        auto* res = eng::Resources::Current();
        auto t = res ? res->Load<eng::Template>("Prefab/AudioSource", true) : nullptr;
        eng::SceneObject* o = t ? eng::Instantiate(*t, Owner()) : nullptr;
        if (!o) return nullptr;
        player = o->GetComponent<SoundPlay>();
        // A type without auto-stop owns one player, restarted by every request.
        if (player && !data->autoStop) list.emplace_back(player);
    }
    if (!player) return nullptr;
    player->Play(data);
    return player;
}

void SoundManager::ReleaseSound(SoundPlay* soundPlay) {
    if (!soundPlay || !soundPlay->Data()) return;
    m_soundDictionary[soundPlay->Data()->soundType].emplace_back(soundPlay);
    soundPlay->Owner()->SetActive(false);
}
