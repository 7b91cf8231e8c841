#include "game/stage/CameraZoomInOut.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/stage/PlayViewAbove.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"

void CameraZoomInOut::Describe(eng::Fields& f) {
    f("inOutTime", inOutTime);
    f("animationCurve", animationCurve);
    f("orthographicSizeIn", orthographicSizeIn);
    f("orthographicSizeOut", orthographicSizeOut);
    f("moveTime", moveTime);
}

eng::Camera* CameraZoomInOut::GetCamera() const {
    return camera.get();
}

void CameraZoomInOut::EnsureStarted() {
    if (started) return;
    started = true;
    if (!camera) camera = eng::Camera::main();
    posY = GetTransform()->Position().y;
    posZ = GetTransform()->Position().z;
}

void CameraZoomInOut::Start() {
    EnsureStarted();
}

void CameraZoomInOut::Init(const glm::vec3& pos, eng::Camera* _camera) {
    EnsureStarted();
    GetTransform()->SetPosition({pos.x, pos.y + 2, posZ});
    if (_camera) camera = _camera;
    if (camera) camera->orthographicSize = 5;
}

void CameraZoomInOut::ZoomOut() {
    EnsureStarted();
    zoomOutStartPos = GetTransform()->Position();
    zoomOutEndPos = {0, posY, posZ};
    curTime = 0;
    zoom = zoomOut = true;
    StartRoutine(FinishZoomOut());
}

eng::Routine CameraZoomInOut::FinishZoomOut() {
    co_await eng::WaitSeconds(moveTime);
    GetTransform()->SetPosition(zoomOutEndPos);
    if (camera) camera->orthographicSize = orthographicSizeOut;
    auto* stages = StageManager::instance();
    stages->OnStagePlay();
    if (auto* stage = stages->CurrentStage()) stage->SetHp();
    if (auto* play = PlayViewAbove::Get()) play->SetDrawJoystick(true);
    zoomOut = zoom = false;
}

void CameraZoomInOut::Update() {
    if (!zoom || !zoomOut) return;
    // Faster than the curve's nominal length, so the pull-back takes inOutTime / 1.5.
    curTime += eng::Time::DeltaTime() * 1.5f;
    const float u = inOutTime > 0 ? curTime / inOutTime : 1.0f;
    const float t = std::clamp(animationCurve.Evaluate(u), 0.0f, 1.0f);
    GetTransform()->SetPosition(zoomOutStartPos + (zoomOutEndPos - zoomOutStartPos) * t);
    if (camera) camera->orthographicSize = orthographicSizeIn + (orthographicSizeOut - orthographicSizeIn) * t;
    if (u >= 1) zoomOut = false;
}
