#pragma once
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

/// Draws the particles of the liquid emitter on the same object as blobs.
class LiquidRenderer : public eng::Renderer {
    RH_COMPONENT(LiquidRenderer)
public:
    void Describe(eng::Fields& f) override;
    void Draw(eng::DrawContext& ctx) override;

    eng::Color color{0.16f, 0.71f, 0.96f, 0.9f};
    float blobRadius = 0.14f;  ///< drawn a little larger than the particles, so they read as one liquid
};
