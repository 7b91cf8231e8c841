/*
 * Keeps one process-wide volume, starting at full and clamped to 0..1 when set.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace eng {
namespace {
float g_volume = 1.0f;
}

float AudioListener::Volume() {
    return g_volume;
}
void AudioListener::SetVolume(float volume) {
    g_volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace eng
