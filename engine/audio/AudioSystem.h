#pragma once
#include "engine/base/EngineSystem.h"

namespace eng {

class AudioSource;
struct Mixer;

/// Sound output: SDL_mixer on a real device, or silence that keeps the
/// same timing (headless runs, tests, machines without a device). The device
/// is opened after the first frame; what plays before is heard from then on.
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
    void OpenDevice();
    void Play(AudioSource& s);
    bool wantDevice_ = false;
    bool device_ = false;
    const Mixer* mixer_ = nullptr;
};

/// The audio component types, for content.
void RegisterAudioComponents();

}  // namespace eng
