#include "game/stage/CameraZoomInOut.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/stage/AspectUtility.h"
#include "game/stage/PlayViewAbove.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"

void CameraZoomInOut::Describe(eng::Fields& f) {
    f("inOutTime", inOutTime);
    f("animationCurve", animationCurve);
    f("orthographicSizeIn", orthographicSizeIn);
    f("orthographicSizeOut", orthographicSizeOut);
    f("moveTime", moveTime);
    f("keepMargin", keepMargin);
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
    fullShown = false;
    GetTransform()->SetPosition({pos.x, pos.y + 2, posZ});
    if (_camera) camera = _camera;
    if (camera) camera->orthographicSize = 5;
}

void CameraZoomInOut::ZoomOut() {
    EnsureStarted();
    zoomOutStartPos = GetTransform()->Position();
    zoomOutEndPos = FullView().pos;
    curTime = 0;
    zoom = zoomOut = true;
    StartRoutine(FinishZoomOut());
}

eng::Routine CameraZoomInOut::FinishZoomOut() {
    co_await eng::WaitSeconds(moveTime);
    ShowFullView();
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
    const float sizeOut = FullView().size;
    if (camera) camera->orthographicSize = orthographicSizeIn + (sizeOut - orthographicSizeIn) * t;
    if (u >= 1) zoomOut = false;
}

CameraZoomInOut::View CameraZoomInOut::FullView() const {
    const float halfHeight = orthographicSizeOut;
    const float halfWidth = halfHeight * AspectUtility::DesignAspect();
    const float top = posY + halfHeight, frameBottom = posY - halfHeight;
    const float aspect = camera ? camera->Aspect() : AspectUtility::CurrentAspectRatio();
    const auto* play = PlayViewAbove::Get();
    const float bar = std::min(play ? play->TopBarShare() : 0.0f, 0.9f);
    // What must show: the frame's top (posts hang from it) down to a little
    // under the stage's lowest content; the ground fill below may run off the
    // bottom, under the stick.
    float keep = frameBottom;
    if (Stage* stage = StageManager::instance()->CurrentStage())
        keep = std::clamp(stage->ContentBottom(frameBottom) - keepMargin, frameBottom, top);
    View v;
    // The whole width always; taller only where the content would be cut.
    v.size = std::max((top - keep) / (2 * (1 - bar)), aspect > 0 ? halfWidth / aspect : halfHeight);
    // The frame's top just under the bar, but nothing shown under the frame's bottom.
    const float y = std::max(top + 2 * v.size * bar - v.size, frameBottom + v.size);
    v.pos = {0, y, posZ};
    return v;
}

void CameraZoomInOut::Apply(const View& v) {
    GetTransform()->SetPosition(v.pos);
    if (camera) camera->orthographicSize = v.size;
    shown = v;
    fullShown = true;
}

void CameraZoomInOut::ShowFullView() {
    EnsureStarted();
    Apply(FullView());
}

void CameraZoomInOut::LateUpdate() {
    if (!fullShown || (zoom && zoomOut) || !camera) return;
    // Only a view still as it was left is refitted: a shake or the base room
    // may be using the camera for now.
    if (camera->orthographicSize != shown.size || GetTransform()->Position() != shown.pos) return;
    const View v = FullView();
    if (v.size != shown.size || v.pos != shown.pos) Apply(v);
}
