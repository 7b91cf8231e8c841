/*
 * Draws the particles of the LiquidEmitter on the same object as overlapping discs. Draw gathers
 * their positions afresh at each call, picks out those at the surface, then paints three layers
 * from back to front: a wider edge, the body, and small highlights.
 */
#include "game/actors/LiquidRenderer.h"

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/LiquidEmitter.h"

void LiquidRenderer::Describe(eng::Fields& f) {
    eng::Renderer::Describe(f);
    f("color", color);
    f("edgeColor", edgeColor);
    f("highlightColor", highlightColor);
    f("blobRadius", blobRadius);
    f("edgeWidth", edgeWidth);
}

namespace {
// Each disc is a fan of triangles around its centre; the modulo joins the last outline point to
// the first and closes it.
void AddBlobs(eng::geom::Points& tris, const std::vector<glm::vec2>& centres, glm::vec2 offset, float radius) {
    const eng::geom::Points blob = eng::geom::CircleOutline({0, 0}, radius, 12);
    for (const glm::vec2 c : centres)
        for (size_t i = 0; i < blob.size(); ++i) {
            tris.push_back(c + offset);
            tris.push_back(c + offset + blob[i]);
            tris.push_back(c + offset + blob[(i + 1) % blob.size()]);
        }
}
}  // namespace

void LiquidRenderer::Draw(eng::DrawContext& ctx) {
    auto* emitter = GetComponent<eng::LiquidEmitter>();
    if (!emitter) return;
    std::vector<glm::vec2> centres;
    for (const auto& p : emitter->Particles())
        if (p) centres.emplace_back(p->GetTransform()->Position());
    if (centres.empty()) return;
    // A particle with none just above it is at the surface: it catches the light.
    std::vector<glm::vec2> surface;
    const float r = blobRadius;
    for (const glm::vec2 c : centres) {
        bool covered = false;
        for (const glm::vec2 o : centres) {
            const glm::vec2 d = o - c;
            // With r = 1, a neighbour 1 higher and 0.5 aside covers the particle, one 2 higher
            // does not. The lower bound also keeps a particle from covering itself, as its own d.y
            // is 0.
            if (d.y > 0.2f * r && d.y < 1.6f * r && d.x * d.x < r * r) {
                covered = true;
                break;
            }
        }
        if (!covered) surface.push_back(c);
    }
    // The centres are world positions already, so the matrix is the identity and not this object's
    // own.
    const glm::mat4 world(1.0f);
    eng::geom::Points tris;
    AddBlobs(tris, centres, {0, 0}, r + edgeWidth);
    ctx.Fill(tris, world, edgeColor);
    tris.clear();
    AddBlobs(tris, centres, {0, 0}, r);
    ctx.Fill(tris, world, color);
    tris.clear();
    // The highlight sits up and to the left, and its farthest point is about 0.78 r from the
    // centre, so it stays inside the disc.
    AddBlobs(tris, surface, {-0.3f * r, 0.35f * r}, 0.32f * r);
    ctx.Fill(tris, world, highlightColor);
}
