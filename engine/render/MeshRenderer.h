#pragma once
#include "engine/render/ShapeRenderer.h"

namespace eng {

/// A model's surface: here a shape whose material slots carry textures,
/// as a head with its face in slot 1.
class MeshRenderer : public ShapeRenderer {
    RH_COMPONENT(MeshRenderer)
};

}  // namespace eng
