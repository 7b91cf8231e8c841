#pragma once
#include "engine/base/Color.h"
#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"

/// Draws the diggable ground of a destructible sprite on the same object from
/// its mask, so craters and drilled tunnels show; pixels at an edge of the
/// ground are drawn in the outline colour.
class DiggableGround : public eng::Renderer {
    RH_COMPONENT(DiggableGround)
public:
    void Describe(eng::Fields& f) override;
    void Draw(eng::DrawContext& ctx) override;

    eng::Color color{0.55f, 0.43f, 0.39f, 1};  ///< the ground's fill colour
    /// The colour of the ground's edge pixels, around craters and tunnels
    eng::Color outlineColor{0.36f, 0.25f, 0.22f, 1};

private:
    void Rebuild();
    unsigned builtVersion_ = ~0u;
    eng::geom::Points fill_, edge_;
};
