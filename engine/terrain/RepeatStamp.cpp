/*
 * Cuts destructible sprites on each fixed step: a circle is swept from the last position to the
 * current one, while a box is stamped only where the object is now.
 */
#include "engine/terrain/RepeatStamp.h"

#include "engine/content/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"

namespace eng {

void RepeatStamp::Describe(Fields& f) {
    f("stamp", stamp);
}

void RepeatStamp::OnEnable() {
    // Starting afresh keeps the first sweep from cutting across the distance moved while disabled.
    last_ = glm::vec2(GetTransform()->Position());
}

void RepeatStamp::FixedUpdate() {
    const glm::vec2 now(GetTransform()->Position());
    if (stamp.shape == StampShape::Circle)
        DestructibleSprite::StampPathAll(last_, now, stamp);
    else
        DestructibleSprite::StampAll(now, stamp);
    last_ = now;
}

}  // namespace eng
