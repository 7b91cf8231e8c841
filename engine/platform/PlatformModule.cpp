#include "engine/platform/PlatformModule.h"

#include "engine/core/Engine.h"
#include "engine/platform/Link.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"

namespace eng {

void InstallPlatformModule(Engine& engine) {
    Screen::Reset();
    Network::Reset();
    Link::SetDryRun(engine.Config().headless);
}

}  // namespace eng
