/*
 * Screen, Network and Link keep process-wide state, which would otherwise carry over between
 * engines.
 */
#include "engine/platform/PlatformModule.h"

#include "engine/platform/Link.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"

namespace eng {

void ResetPlatform(bool headless) {
    Screen::Reset();
    Network::Reset();
    Link::SetDryRun(headless);
}

}  // namespace eng
