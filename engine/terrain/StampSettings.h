#pragma once
#include <glm/vec2.hpp>
#include <span>

#include "engine/base/EnumNames.h"

namespace eng {

class Fields;

enum class StampShape { Circle, Box };
RH_ENUM_NAMES(StampShape, "Circle", "Box")

/// What a stamp cuts: a circle (size.x is its diameter) or a box, turned by
/// angle degrees, taking away hardness of the alpha (1: all of it, against a
/// sprite of hardness 1).
struct StampSettings {
    StampShape shape = StampShape::Circle;  ///< the cut's shape
    glm::vec2 size{1.0f, 1.0f};             ///< the cut's width and height (units)
    float angle = 0;                        ///< the cut's turn, degrees
    float hardness = 1;  ///< how much a stamp cuts: this ÷ the sprite's hardness of a pixel's alpha at a time
    unsigned layerMask = 0xFFFFFFFFu;  ///< the layers of the sprites it cuts
    void Describe(Fields& f);
};

}  // namespace eng
