#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace eng {

/// A thick line through points (world or local), facing the camera, with
/// round joins and caps; its colour and width run from start to end. Points
/// are appended cheaply: the line is laid out in pixels when drawn.
class LineRenderer : public Renderer {
    RH_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions;          ///< the line's points, in order
    bool useWorldSpace = true;                 ///< the points are world positions (off: local to the object)
    bool loop = false;                         ///< the last point joins the first
    float startWidth = 0.1f, endWidth = 0.1f;  ///< world units
    Color startColor = Color::White();         ///< the colour at the first point, blended to endColor along the line
    Color endColor = Color::White();           ///< the colour at the last point
    int numCornerVertices = 6;                 ///< 0 gives plain joins
    int numCapVertices = 6;                    ///< 0 gives flat ends

    void Describe(Fields& f) override;
    void Draw(DrawContext& ctx) override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void SetPosition(int i, const glm::vec3& p);
    glm::vec3 GetPosition(int i) const;
    void AddPosition(const glm::vec3& p) { positions.push_back(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(const Color& c) { startColor = endColor = c; }

private:
    std::vector<glm::vec2> pixels_, tris_;
    std::vector<float> along_, widths_, feather_;
    std::vector<Color32> colors_;
};

}  // namespace eng
