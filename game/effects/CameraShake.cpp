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
    const bool wasShaking = !jolts.empty();
    jolts.push_back({shakeAmount, 0});
    if (wasShaking) return;
    // The rest is where the view is now: the stage's fit to the window moves it from where it started.
    originPos = GetTransform()->LocalPosition();
    auto* camera = GetComponent<eng::Camera>();
    restSize = camera ? camera->orthographicSize : 0;
    shakenSize = -1;
    StartRoutine(Shaking());
}

void CameraShake::Rest() {
    GetTransform()->SetLocalPosition(originPos);
    auto* camera = GetComponent<eng::Camera>();
    // A size set by someone else while shaking (a zoom, a new stage) is the rest now.
    if (camera && camera->orthographicSize == shakenSize) camera->orthographicSize = restSize;
    jolts.clear();
    shakenSize = -1;
}

void CameraShake::OnDisable() {
    if (!jolts.empty()) Rest();
}

// The view closes in by the reach of the strongest running shake, so a jolt
// never shows what lies past the stage's edges (the frame, the window's clear
// colour). The closer view is always worked out from the view at rest, so
// shakes that overlap, in any order, leave it as it was.
eng::Routine CameraShake::Shaking() {
    auto* camera = GetComponent<eng::Camera>();
    while (true) {
        std::erase_if(jolts, [this](const Jolt& j) { return j.timer > duration; });
        if (jolts.empty()) break;
        float radius = 0;
        for (const Jolt& j : jolts) radius = std::max(radius, j.radius);
        if (camera) {
            if (shakenSize >= 0 && camera->orthographicSize != shakenSize) restSize = camera->orthographicSize;
            const float aspect = camera->Aspect();
            // Half the view's width is size * aspect: both halves must shrink by the radius.
            const float closer = radius / std::min(1.0f, aspect > 0 ? aspect : 1.0f);
            camera->orthographicSize = shakenSize = std::max(restSize * 0.5f, restSize - closer);
        }
        GetTransform()->SetLocalPosition(originPos + InsideUnitCircle() * radius);
        const float dt = eng::Time::DeltaTime();
        for (Jolt& j : jolts) j.timer += dt;
        co_await eng::NextFrame{};
    }
    Rest();
}
