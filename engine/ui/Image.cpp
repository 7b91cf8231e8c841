/*
 * Draws a sprite or a flat panel in the element's rectangle, whole or partly filled. DrawUI
 * settles the rectangle, colour and fill share first, then draws a pie for a partial radial fill,
 * a panel when there is no texture, or else one textured quad. A kept aspect is applied before the
 * paths split, so it holds for the pie and the quad alike. A linear fill crops the picture and
 * does not squash it, because texture coordinates are taken from the rectangle as it was before
 * the cut.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/DrawContext.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Where a ray from the centre at angle a leaves the rectangle.
glm::vec2 OnBorder(const Rect& r, float a) {
    const glm::vec2 c = r.center(), h = r.size() * 0.5f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // A ray almost parallel to an axis would divide by nearly zero; the large distance lets the
    // other axis win the min. In a 100 x 50 rectangle, angle 0 gives tx = 50 and ends in the
    // middle of the right edge.
    const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
    const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}

// Where a point of the full rectangle samples the texture.
glm::vec2 UvOf(const Rect& full, glm::vec2 p) {
    // The second coordinate is flipped: the bottom edge samples 1 and the top edge 0. The small
    // minimum keeps an empty rectangle from dividing by zero.
    return glm::vec2((p.x - full.x) / std::max(full.width, 1e-5f), 1 - (p.y - full.y) / std::max(full.height, 1e-5f));
}

// The largest rectangle of the texture's shape centred in r.
Rect FitAspect(Rect r, const Texture& tex) {
    if (tex.Height() <= 0 || r.height <= 0) return r;
    const float ta = static_cast<float>(tex.Width()) / static_cast<float>(tex.Height()), ra = r.width / r.height;
    const glm::vec2 c = r.center();
    // A 200 x 100 texture in a 100 x 100 rectangle has ta = 2 against ra = 1, so the height drops
    // to 50 and the rectangle moves up by 25 to stay centred.
    if (ta > ra)
        r.height = r.width / ta;
    else
        r.width = r.height * ta;
    r.x = c.x - r.width * 0.5f;
    r.y = c.y - r.height * 0.5f;
    return r;
}

// A pie of the rectangle from the origin side, swept by the fill.
void DrawRadial(DrawContext& ctx, const Image& image, const Rect& r, const glm::mat4& model, const Texture* tex,
                const Color& col, float fill) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // The clamp keeps an origin set outside 0 to 3 from indexing past the table.
    const float start =
        std::array<float, 4>{-kPi / 2, 0, kPi / 2, kPi}[static_cast<size_t>(std::clamp(image.fillOrigin, 0, 3))];
    // Angles grow anticlockwise with y pointing up, so clockwise is negative: a quarter fill from
    // the bottom runs from -90 to -180 degrees, which is the left side.
    const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * 2 * kPi * fill;
    // The step count follows the fill, so the steps stay about equally fine: a quarter fill gets
    // 16 steps of roughly 5.6 degrees.
    const int steps = std::max(2, static_cast<int>(64 * fill));
    geom::Points tris;
    const glm::vec2 c = r.center();
    glm::vec2 prev = OnBorder(r, start);
    for (int i = 1; i <= steps; ++i) {
        const glm::vec2 cur = OnBorder(r, start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        tris.insert(tris.end(), {c, prev, cur});
        prev = cur;
    }
    // An untextured pie is a flat fill; corner radius and outline play no part in it.
    if (!tex) {
        ctx.Fill(tris, model, col);
        return;
    }
    std::vector<glm::vec2> uvs;
    for (auto p : tris) uvs.push_back(UvOf(r, p));
    ctx.Textured(tris, uvs, model, tex, col);
}

// An untextured panel: rounded corners, an inner border, feathered edges.
void DrawPanel(DrawContext& ctx, const Image& image, const Rect& r, const glm::mat4& model, const Color& col) {
    const float radius = image.cornerRadius;
    // Enough corner steps for the corner's size on screen.
    const float px = radius * ctx.PixelsPerUnit() * image.GetTransform()->LossyScale().x;
    // One step for about 3 pixels of radius: 30 pixels give 10 steps, and the limits keep small
    // corners round and large ones cheap.
    const int steps = std::clamp(static_cast<int>(px / 3), 3, 24);
    const auto outline = geom::RoundedRectOutline(r.center(), r.size(), radius, radius > 0 ? steps : 0);
    ctx.Fill(geom::FanTriangles(outline), model, col);
    Color border = image.outlineColor;
    // Only the alpha carries over, so the border fades with the panel but keeps its own hue under
    // a tint.
    border.a *= col.a;
    if (image.outlineWidth > 0) {
        // The border lies inside the panel, so it never grows past its rectangle.
        const float inset = image.outlineWidth * 0.5f;
        // Taking the same inset off the radius keeps the corner centres in place, so the border
        // follows the panel's curve.
        const auto inner = geom::RoundedRectOutline(r.center(), r.size() - 2 * inset, std::max(0.0f, radius - inset),
                                                    radius > 0 ? steps : 0);
        ctx.Fill(geom::OutlineRing(inner, image.outlineWidth), model, border);
    }
    // The soft edge takes the colour of whatever lies outermost, the border if there is one.
    if (radius > 0) ctx.Feather(outline, model, image.outlineWidth > 0 ? border : col);
}

}  // namespace

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f("sprite", sprite);
    f("imageType", type);  // "type" names the component in templates
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
    f("cornerRadius", cornerRadius);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
}

Rect Image::DrawnArea() const {
    auto* rt = rectTransform();
    if (!rt) return {};
    Sprite* spr = GetSprite();
    const Texture* tex = spr ? spr->GetTexture() : nullptr;
    // The fill share is left out: a half-filled image still reports its full area.
    return tex && preserveAspect ? FitAspect(rt->rect(), *tex) : rt->rect();
}

void Image::DrawUI(DrawContext& ctx, float alpha) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Sprite* spr = GetSprite();
    const Texture* tex = spr ? spr->GetTexture() : nullptr;
    if (tex && preserveAspect) r = FitAspect(r, *tex);
    const Color col = FinalColor(alpha);
    const glm::mat4& model = GetTransform()->LocalToWorld();
    const float fill = type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    // Past this point the fill is above 0, and a radial fill of exactly 1 goes on to the plain
    // panel or quad.
    if (fill <= 0) return;
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360 && fill < 1) {
        DrawRadial(ctx, *this, r, model, tex, col, fill);
        return;
    }
    const Rect full = r;
    if (type == ImageType::Filled && fill < 1) {
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width * fill;
            // Origin 1 keeps the far edge fixed: at width 200 and fill 0.25 the strip is 50 wide
            // and starts 150 further right, sampling the texture from 0.75 to 1.
            if (fillOrigin == 1) r.x += r.width - w;
            r.width = w;
        } else {
            const float h = r.height * fill;
            if (fillOrigin == 1) r.y += r.height - h;
            r.height = h;
        }
    }
    if (!tex) {
        // The rectangle is already cut here, so a partly filled panel gets its rounded corners and
        // border on the shortened shape.
        DrawPanel(ctx, *this, r, model, col);
        return;
    }
    const glm::vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const glm::vec2 uv[4] = {UvOf(full, corners[0]), UvOf(full, corners[1]), UvOf(full, corners[2]),
                             UvOf(full, corners[3])};
    ctx.Quad(model, corners, uv, tex, col);
}

}  // namespace eng
