#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

/// Slides a background sideways a fixed step a frame, wrapping after a tile.
class BackgroundScroll : public eng::Component {
    RH_COMPONENT(BackgroundScroll)
public:
    void Describe(eng::Fields& f) override;

protected:
    void Start() override;
    void Update() override;

public:
    float speed = -0.01f;  ///< units a frame; the backgrounds' slider sets it

private:
    /// The width of one tile of the layer; it jumps back by this when it has scrolled a whole tile
    float tileSize = 10;
    eng::Ref<eng::Transform> current;
    float pos = 0;
};
