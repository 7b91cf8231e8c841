/*
 * Sets the object's x each frame from a running offset that starts at 0, keeping its y and z.
 */
#include "game/effects/BackgroundScroll.h"

#include "engine/content/Fields.h"
#include "engine/scene/Transform.h"

void BackgroundScroll::Describe(eng::Fields& f) {
    f("speed", speed);
    f("tileSize", tileSize);
}

void BackgroundScroll::Start() {
    if (!current) current = GetTransform();
}

void BackgroundScroll::Update() {
    pos += speed;
    // Adding the tile width rather than resetting to 0 keeps the overshoot: with a width of 10,
    // -10.005 becomes -0.005.
    if (pos < -tileSize) pos += tileSize;
    if (auto* t = current.get()) {
        const glm::vec3 p = t->Position();
        t->SetPosition({pos, p.y, p.z});
    }
}
