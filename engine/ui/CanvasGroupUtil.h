#pragma once

namespace eng {
class SceneObject;
/// Whether every canvas group above the object lets it be used and touched.
bool GroupsAllowInteraction(const SceneObject* o);
bool GroupsBlockRaycasts(const SceneObject* o);
/// The product of the alphas of the canvas groups above and on the object.
float GroupAlpha(const SceneObject* o);
}  // namespace eng
