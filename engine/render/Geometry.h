#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace eng::geom {

/// Outlines and triangle lists in a shape's own plane. Triangles are flat
/// lists of points, three per triangle.
using Points = std::vector<glm::vec2>;

/// Triangulates a simple polygon (convex or concave, either winding).
Points Triangulate(const Points& polygon);
/// A closed outline of a circle, segments chosen from its radius in pixels.
Points CircleOutline(glm::vec2 centre, float radius, int segments = 0);
Points RoundedRectOutline(glm::vec2 centre, glm::vec2 size, float radius, int cornerSegments = 6);
/// A capsule of the given overall size; the round ends lie along the longer side.
Points CapsuleOutline(glm::vec2 centre, glm::vec2 size, int capSegments = 10);
/// Triangles of a polyline of the given widths (one per point or a single
/// one), with round joins and caps. closed joins the last point to the first.
void StrokeTriangles(const Points& line, const std::vector<float>& widths, bool closed, int roundSegments, Points& out,
                     std::vector<float>* along = nullptr);
/// A one-pixel soft border around a stroke: triangles and, per vertex,
/// 1 on the stroke's edge and 0 a pixel out.
void StrokeFeather(const Points& line, const std::vector<float>& widths, bool closed, int roundSegments, Points& out,
                   std::vector<float>& alpha, std::vector<float>* along = nullptr);
/// The band of a closed outline's border, centred on the outline, with
/// mitred corners (limited at sharp ones): two triangles a corner.
Points OutlineRing(const Points& outline, float width);
/// Fan triangles of a convex outline (cheaper than Triangulate).
Points FanTriangles(const Points& convex);
bool PointInPolygon(const Points& polygon, glm::vec2 p);
float SignedArea(const Points& polygon);

}  // namespace eng::geom
