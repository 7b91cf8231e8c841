#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace eng {

/// Plane geometry the colliders and the destructible ground share.
class PolygonTools {
public:
    /// Positive for counter-clockwise outlines.
    static float SignedArea(const std::vector<glm::vec2>& pts);
    /// Convex hull, counter-clockwise, without collinear or near-duplicate points.
    static std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> pts, float weld = 0.0025f);
    /// Convex pieces of at most maxVertices points covering a simple polygon
    /// (either winding; near-duplicate points are dropped).
    static std::vector<std::vector<glm::vec2>> Decompose(const std::vector<glm::vec2>& outline, int maxVertices = 8);
    /// Drops points closer than minEdge to their predecessor (a closed loop
    /// when closed), and points on a straight line.
    static std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& pts, float minEdge, bool closed);
    /// Douglas-Peucker simplification of a closed loop.
    static std::vector<glm::vec2> SimplifyLoop(const std::vector<glm::vec2>& loop, float tolerance);
    /// An open polyline simplified the same way; its two ends are kept as they are.
    static std::vector<glm::vec2> SimplifyChain(const std::vector<glm::vec2>& chain, float tolerance);
};

}  // namespace eng
