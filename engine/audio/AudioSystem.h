#pragma once
#include "engine/base/EngineSystem.h"

namespace eng {

class AudioSource;

/// Sound output: SDL_mixer on a real device, or silence that keeps the
/// same timing (headless runs, tests, machines without a device).
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(bool wantDevice);
    ~AudioSystem() override;
    static AudioSystem* Current();

    bool Silent() const { return !device_; }
    void AfterUpdate() override;
    void BeforeSceneClear() override;

    void Start(AudioSource& s);
    void Halt(AudioSource& s);
    void ApplyVolume(AudioSource& s);
    void ApplyVolumes();

private:
    bool device_ = false;
};

/// The audio component types, for content.
void RegisterAudioComponents();

}  // namespace eng
