/*
 * Hands out two build macros, each with a fallback here for builds that leave it undefined.
 */
#include "game/base/BuildSettings.h"

#ifndef RH_DEBUG_TAP_COUNT
#define RH_DEBUG_TAP_COUNT 7
#endif
#ifndef RH_STORE_LINK
#define RH_STORE_LINK ""
#endif

namespace BuildSettings {
int DebugTapCount() {
    return RH_DEBUG_TAP_COUNT;
}
const char* StoreLink() {
    return RH_STORE_LINK;
}
}  // namespace BuildSettings
