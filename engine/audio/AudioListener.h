#pragma once

namespace eng {

/// The global volume every sound is scaled by (0 mutes the game).
class AudioListener {
public:
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace eng
