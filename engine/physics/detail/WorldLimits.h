#pragma once
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace eng::detail {

/// How far from the origin a body or shape may be. Box2D checks that what it
/// is given is finite and stops the game when not; far beyond the stage its
/// sums lose their footing. Content past this is refused at the door.
inline constexpr float kWorldLimit = 1e5f;

inline bool WithinWorld(b2Vec2 p) {
    return p.IsValid() && std::abs(p.x) <= kWorldLimit && std::abs(p.y) <= kWorldLimit;
}

/// The nearest point within the world; a point that is not a number goes to the origin.
inline b2Vec2 IntoWorld(b2Vec2 p) {
    auto fit = [](float v) { return std::isfinite(v) ? std::clamp(v, -kWorldLimit, kWorldLimit) : 0.0f; };
    return b2Vec2(fit(p.x), fit(p.y));
}

/// The shape's bounds on a body at the origin lie within the world.
inline bool ShapeWithinWorld(const b2Shape& s) {
    b2Transform identity;
    identity.SetIdentity();
    for (int32 child = 0; child < s.GetChildCount(); ++child) {
        b2AABB box;
        s.ComputeAABB(&box, identity, child);
        if (!WithinWorld(box.lowerBound) || !WithinWorld(box.upperBound)) return false;
    }
    return std::isfinite(s.m_radius);
}

/// One log line for something refused at the door (the first few only: it may come every frame).
void LogOutsideWorld(std::string_view what, std::string_view who);

}  // namespace eng::detail
