#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace eng {

/// Plays a clip at a volume; the master volume scales every source.
class AudioSource : public Component {
    RH_COMPONENT(AudioSource)
public:
    Asset<AudioClip> clip;     ///< the sound it plays
    float volume = 1;          ///< the sound's volume, 0 to 1
    bool loop = false;         ///< the sound starts again when it ends
    bool playOnAwake = false;  ///< the sound plays when the object starts
    bool mute = false;         ///< plays silently

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    float time() const { return elapsed_; }
    AudioClip* GetClip() const { return override_ ? override_.get() : clip.get(); }
    void SetClip(std::shared_ptr<AudioClip> c);

    static const std::vector<AudioSource*>& All();

private:
    friend class AudioSystem;
    std::shared_ptr<AudioClip> override_;
    bool playing_ = false;
    float elapsed_ = 0;
    int channel_ = -1;
};

}  // namespace eng
