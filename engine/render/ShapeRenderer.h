#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class ShapeType { Polygon, Circle, Rect, RoundedRect, Capsule };
RH_ENUM_NAMES(ShapeType, "Polygon", "Circle", "Rect", "RoundedRect", "Capsule")

/// A flat vector shape in its object's XY plane, filled and outlined: the
/// look of bodies, walls, props and simple UI-free decoration.
class ShapeRenderer : public Renderer {
    RH_COMPONENT(ShapeRenderer)
public:
    /// The shape drawn: a polygon, circle, rectangle, rounded rectangle or capsule
    ShapeType shape = ShapeType::Circle;
    glm::vec2 size{1, 1};                 ///< world units (circle: diameter is size.x)
    glm::vec2 offset{0, 0};               ///< centre in local units
    float cornerRadius = 0.1f;            ///< rounded rectangles
    std::vector<glm::vec2> points;        ///< polygon outline, local units (concave allowed)
    Color color = Color::White();         ///< the fill's colour
    bool fill = true;                     ///< the inside is filled (off: the outline alone)
    Color outlineColor = Color::Black();  ///< the outline's colour, where outlineWidth is above 0
    float outlineWidth = 0;               ///< world units; 0 draws no outline

    void Describe(Fields& f) override;
    void Draw(DrawContext& ctx) override;

    /// The outline in local units (for hit tests and tools).
    const geom::Points& Outline();

private:
    void Rebuild(int steps = 48);
    struct Key {
        ShapeType shape;
        glm::vec2 size, offset;
        float corner, outline;
        size_t count;
        int steps;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> built_;
    std::vector<glm::vec2> builtPoints_;
    geom::Points outline_, fillTris_, strokeTris_;
};

}  // namespace eng
