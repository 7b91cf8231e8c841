#pragma once
#include "engine/scene/Component.h"

/// A stage side wall, moved outward on screens wider than the design.
class StageWall : public eng::Component {
    RH_COMPONENT(StageWall)
protected:
    void Start() override;
};
