#include "game/effects/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/base/GameRandom.h"

namespace {
glm::vec3 InsideUnitCircle() {
    const float r = std::sqrt(GameRandom::Value()), a = GameRandom::Value() * 6.2831853f;
    return {r * std::cos(a), r * std::sin(a), 0};
}
}  // namespace

void CameraShake::Describe(eng::Fields& f) {
    f("amount", amount);
    f("amountBomb", amountBomb);
    f("duration", duration);
}

void CameraShake::Start() {
    if (started) return;
    started = true;
    originPos = GetTransform()->LocalPosition();
}

void CameraShake::Shake(bool isBomb) {
    Start();
    shakeAmount = isBomb ? amountBomb : amount;
    StartRoutine(Shaking(shakeAmount));
}

// The view closes in by the shake's reach while it shakes, so a jolt never
// shows what lies past the stage's edges (the frame, the window's clear colour).
eng::Routine CameraShake::Shaking(float radius) {
    auto* camera = GetComponent<eng::Camera>();
    const float size = camera ? camera->orthographicSize : 0;
    const float aspect = camera ? camera->Aspect() : 1;
    // Half the view's width is size * aspect: both halves must shrink by the radius.
    const float closer = radius / std::min(1.0f, aspect > 0 ? aspect : 1.0f);
    if (camera) camera->orthographicSize = std::max(size * 0.5f, size - closer);
    float timer = 0;
    while (timer <= duration) {
        GetTransform()->SetLocalPosition(originPos + InsideUnitCircle() * radius);
        timer += eng::Time::DeltaTime();
        co_await eng::NextFrame{};
    }
    GetTransform()->SetLocalPosition(originPos);
    if (camera) camera->orthographicSize = size;
}
