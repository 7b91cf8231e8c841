/*
 * Starts a clip on this object's audio source and, for auto-stop rows, hands the player back to
 * SoundManager after the clip's length.
 */
#include "game/sounds/SoundPlay.h"

#include "engine/audio/AudioSource.h"
#include "game/sounds/SoundManager.h"

void SoundPlay::Play(const SoundData* d) {
    if (!source) source = GetComponent<eng::AudioSource>();
    if (!source || !d) return;
    Owner()->SetActive(true);
    // Set before any release, since ReleaseSound picks the list from it.
    data = d;
    source->SetClip(d->audioClip.Shared());
    source->volume = d->volume;
    source->Play();
    if (d->autoStop && d->audioClip) StartRoutine(ReleaseLater(d->audioClip->length()));
}

eng::Routine SoundPlay::ReleaseLater(float seconds) {
    co_await eng::WaitSeconds(seconds);
    SoundManager::instance()->ReleaseSound(this);
}
