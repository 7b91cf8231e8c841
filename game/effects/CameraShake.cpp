#include "game/effects/CameraShake.h"

#include <cmath>

#include "engine/content/Fields.h"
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

eng::Routine CameraShake::Shaking(float radius) {
    float timer = 0;
    while (timer <= duration) {
        GetTransform()->SetLocalPosition(originPos + InsideUnitCircle() * radius);
        timer += eng::Time::DeltaTime();
        co_await eng::NextFrame{};
    }
    GetTransform()->SetLocalPosition(originPos);
}
