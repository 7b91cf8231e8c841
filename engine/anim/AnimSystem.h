#pragma once
#include "engine/base/EngineSystem.h"

namespace eng {

/// Steps the clip players and animators after the frame's updates.
class AnimSystem : public EngineSystem {
public:
    void AfterUpdate() override;
};

/// The animation component types, for content.
void RegisterAnimComponents();

}  // namespace eng
