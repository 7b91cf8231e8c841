/*
 * Turns drags, and readings or angles from other input, into launch requests. A drag updates the
 * stick's reading first, then launches once that reading is long enough, and the launched flag
 * blocks a second launch until release or a change of enabled state. Launch checks AcceptsLaunch
 * itself, so callers need not ask beforehand.
 */
#include "game/ui/LaunchJoystick.h"

#include <glm/geometric.hpp>

#include "engine/content/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/ui/UISystem.h"
#include "game/actors/GameAbove.h"
#include "game/base/CommonFunc.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIPlay.h"

void LaunchJoystick::Describe(eng::Fields& f) {
    Joystick::Describe(f);
    f("uiPlay", uiPlay);
}

void LaunchJoystick::PlaceAtRest() {
    auto* bg = background.get();
    if (!bg) return;
    if (!restKnown) {
        // The canvas must be laid out before a screen point can become an anchored position.
        if (auto* ui = eng::UISystem::Current()) ui->LayoutAll();
        // Integer halves and quarters: a 1080 by 1920 screen gives the point (540, 480).
        const glm::vec2 screen{static_cast<float>(eng::Screen::width() / 2),
                               static_cast<float>(eng::Screen::height() / 4)};
        restPosition = ScreenPointToAnchoredPosition(screen);
        restKnown = true;
    }
    bg->anchoredPosition = restPosition;
}

void LaunchJoystick::OnEnable() {
    ResetInput();
    launched = false;
    PlaceAtRest();
}

void LaunchJoystick::OnDisable() {
    ResetInput();
    launched = false;
}

void LaunchJoystick::KeyHold(glm::vec2 v) {
    const float len = glm::length(v);
    // Only readings longer than 1 are scaled down: (3, 4) has length 5 and becomes (0.6, 0.8),
    // while (0.5, 0) stays as it is.
    if (len <= deadZone)
        v = {0, 0};
    else if (len > 1)
        v /= len;
    input_ = v;
    if (auto* h = handle.get(); h && background)
        h->anchoredPosition = v * background->rect().size() * 0.5f * handleRange;
}

bool LaunchJoystick::AcceptsLaunch() const {
    if (!IsActiveAndEnabled()) return false;
    // The kit's screens (consent, an advertisement) cover the stage: nothing launches under them.
    if (const auto* kit = eng::PublisherKit::Current(); kit && (kit->IsShowingConsent() || kit->IsShowingAd()))
        return false;
    auto* stages = StageManager::instance();
    return stages && stages->Run().StagePlay;
}

bool LaunchJoystick::Launch(float angle) {
    if (!AcceptsLaunch()) return false;
    GameAbove::Get()->Launcher(angle);
    return true;
}

// A press alone neither moves the base nor reads the stick.
void LaunchJoystick::OnPointerDown(const eng::PointerEventData&) {}

void LaunchJoystick::OnDrag(const eng::PointerEventData& e) {
    ReadInputFrom(e.pressPosition, e.position);
    if (auto* play = uiPlay.get()) play->OnJoystickInfo(false);
    if (launched || glm::length(input_) <= LAUNCH_INPUT) return;
    // Set before asking, so a refused launch also uses up this touch and further dragging does not
    // ask again.
    launched = true;
    Launch(CommonFunc::CalculateAngle({0, 0, 0}, {input_.x, input_.y, 0}));
}

void LaunchJoystick::OnPointerUp(const eng::PointerEventData&) {
    ResetInput();
    PlaceAtRest();
    // The hints come back on release, after the reading is cleared and the base is back at rest.
    if (auto* play = uiPlay.get()) play->OnJoystickInfo(true);
    launched = false;
}
