#pragma once
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

/// Draws the particles of the liquid emitter on the same object as one liquid:
/// a darker rim, then the body (overlapping blobs merge, as they are opaque),
/// then a glint on the particles at the surface.
class LiquidRenderer : public eng::Renderer {
    RH_COMPONENT(LiquidRenderer)
public:
    void Describe(eng::Fields& f) override;
    void Draw(eng::DrawContext& ctx) override;

    eng::Color color{0.16f, 0.71f, 0.96f, 1};          ///< the liquid's body colour
    eng::Color edgeColor{0.05f, 0.45f, 0.70f, 1};      ///< the rim's colour, drawn edgeWidth wider around the blobs
    eng::Color highlightColor{0.75f, 0.93f, 1.0f, 1};  ///< the light caught by particles at the surface
    float blobRadius = 0.14f;  ///< drawn a little larger than the particles, so they read as one liquid
    float edgeWidth = 0.04f;   ///< world units of rim around the liquid
};
