#pragma once
#include "game/core/SceneSingleton.h"

/// Shared look resources: face textures and arm materials. (Shell.)
class ResourceManager : public SceneSingleton<ResourceManager> {
    RH_COMPONENT(ResourceManager)
};
