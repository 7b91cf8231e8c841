#pragma once
#include "engine/core/EngineSystem.h"

namespace eng {

/// Steps the clip players and animators after the frame's updates.
class AnimSystem : public EngineSystem {
public:
    void AfterUpdate() override;
};

/// Registers the animation components and installs their system.
class Engine;
void InstallAnimModule(Engine& engine);

}  // namespace eng
