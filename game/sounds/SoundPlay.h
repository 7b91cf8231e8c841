/*
 * Each player remembers the row it last played, which tells SoundManager where to file it.
 */
#pragma once
#include "engine/scene/Component.h"

struct SoundData;
namespace eng {
class AudioSource;
}

/// One pooled sound player (the "Prefab/AudioSource" template).
class SoundPlay : public eng::Component {
    RH_COMPONENT(SoundPlay)
public:
    void Play(const SoundData* data);
    const SoundData* Data() const { return data; }

private:
    eng::Routine ReleaseLater(float seconds);
    // Not owned; it points at the caller's row, which must outlive its use here.
    const SoundData* data = nullptr;
    eng::AudioSource* source = nullptr;
};
