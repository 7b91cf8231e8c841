/*
 * Scales a wall's x and z position once at start, unless the inset is zero; y stays as placed.
 */
#include "game/stage/StageWall.h"

#include "engine/scene/Transform.h"
#include "game/stage/AspectUtility.h"

void StageWall::Start() {
    const float inset = AspectUtility::Inset();
    if (inset == 0) return;
    const glm::vec3 p = GetTransform()->Position();
    GetTransform()->SetPosition({p.x * (1 + inset), p.y, p.z * (1 + AspectUtility::CurrentAspectRatio())});
}
