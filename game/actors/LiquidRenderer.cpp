#include "game/actors/LiquidRenderer.h"

#include <glm/mat4x4.hpp>

#include "engine/content/Fields.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/LiquidEmitter.h"

void LiquidRenderer::Describe(eng::Fields& f) {
    eng::Renderer::Describe(f);
    f("color", color);
    f("blobRadius", blobRadius);
}

void LiquidRenderer::Draw(eng::DrawContext& ctx) {
    auto* emitter = GetComponent<eng::LiquidEmitter>();
    if (!emitter) return;
    eng::geom::Points tris;
    const eng::geom::Points blob = eng::geom::CircleOutline({0, 0}, blobRadius, 10);
    for (const auto& p : emitter->Particles()) {
        if (!p) continue;
        const glm::vec2 c(p->GetTransform()->Position());
        for (size_t i = 0; i < blob.size(); ++i) {
            tris.push_back(c);
            tris.push_back(c + blob[i]);
            tris.push_back(c + blob[(i + 1) % blob.size()]);
        }
    }
    if (!tris.empty()) ctx.Fill(tris, glm::mat4(1.0f), color);
}
