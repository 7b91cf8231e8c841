#include "game/base/BuildSettings.h"

#ifndef RH_DEBUG_TAP_COUNT
#define RH_DEBUG_TAP_COUNT 7
#endif

namespace BuildSettings {
int DebugTapCount() {
    return RH_DEBUG_TAP_COUNT;
}
}  // namespace BuildSettings
