/*
 * Lets keyboard and gamepad drive the game. Update runs each frame and routes the input: first the
 * sound, back and pause keys, then the button highlight, and in a stage without a highlight the
 * aim. Aim keeps one angle that keys or a pad turn, feeds the launch joystick with it and draws
 * the aim line. InStage is the gate shared by pausing and aiming. The pause panel, aim line and
 * focus ring are built on first use and then reused.
 */
#include "game/ui/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Player.h"
#include "game/base/CommonFunc.h"
#include "game/data/UserDataManager.h"
#include "game/ui/LaunchJoystick.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPausePanel.h"
#include "game/ui/UIPlay.h"

using eng::Input;
using eng::KeyCode;

void DesktopControls::Describe(eng::Fields& f) {
    f("m_pausePanel", m_pausePanel);
    f("m_pauseParent", m_pauseParent);
    f("backHandlers", backHandlers);
    f("padDeadZone", padDeadZone);
    f("focusSkipHandlers", focusSkipHandlers);
    f("focusRingMargin", focusRingMargin);
    f("focusRingWidth", focusRingWidth);
    f("focusRingColor", focusRingColor);
    f("aimTapStep", aimTapStep);
    f("aimSweepDelay", aimSweepDelay);
    f("aimSweepSpeed", aimSweepSpeed);
    f("aimSweepSlowSpeed", aimSweepSlowSpeed);
    f("aimSweepRamp", aimSweepRamp);
    f("aimStartAngle", aimStartAngle);
    f("aimLineLength", aimLineLength);
    f("aimLineWidth", aimLineWidth);
    f("aimLineColor", aimLineColor);
}

namespace {
// Angles count from straight up and grow anticlockwise: 0 gives (0, 1) and 90 gives (-1, 0). Aim
// needs CalculateAngle to count the same way, since its results end up here.
glm::vec2 AngleDirection(float degrees) {
    const float r = glm::radians(degrees);
    return {-std::sin(r), std::cos(r)};
}

// Turns from toward to by at most step degrees, the short way round.
float TurnToward(float from, float to, float step) {
    // Adding 540 keeps the fmod argument positive for angles within 0 to 360, and the result lies
    // from -180 up to 180. From 350 to 10: -340 + 540 = 200, minus 180 is 20, so a step of 5 gives
    // 355. Exactly opposite angles give -180 and turn clockwise.
    const float diff = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    float a = from + std::clamp(diff, -step, step);
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative value can round to 360 itself; this keeps the result below
    // 360.
    return a >= 360.0f ? 0.0f : a;
}
}  // namespace

// Gives the existing panel or builds it from the template, hidden, under the set parent or else
// this object. Null means there is no template or it lacks the component, so callers must check.
UIPausePanel* DesktopControls::PausePanel() {
    if (auto* p = pause.get()) return p;
    const eng::Template* t = m_pausePanel.get();
    if (!t) return nullptr;
    eng::SceneObject* o = eng::Instantiate(*t, m_pauseParent ? m_pauseParent.get() : Owner());
    auto* panel = o ? o->GetComponent<UIPausePanel>() : nullptr;
    if (!panel) {
        eng::Log::Error("DesktopControls: the pause panel template has no UIPausePanel");
        return nullptr;
    }
    o->SetActive(false);
    pause = panel;
    return panel;
}

// True only while the play screen is active with no loading overlay, result or pause panel over
// it. It looks at the pause reference directly, because calling PausePanel() here would build the
// panel just to ask whether it shows.
bool DesktopControls::InStage() const {
    auto* ui = UIManager::m_Instance.get();
    if (!ui || ui->CurrentScreen() != UIManager::Screen::Play || ui->Loading().Shown()) return false;
    auto* play = ui->UiPlay();
    if (!play || !play->Owner()->ActiveInHierarchy()) return false;
    if (play->ResultShown()) return false;
    if (auto* p = pause.get(); p && p->Shown()) return false;
    return true;
}

// A back button is known by its click handler's name, not by its object. The first match in the
// order of the reachable list wins.
eng::Button* DesktopControls::BackButton(const std::vector<eng::Button*>& reachable) const {
    for (auto* b : reachable)
        for (const auto& h : b->onClick)
            if (std::find(backHandlers.begin(), backHandlers.end(), h.method) != backHandlers.end()) return b;
    return nullptr;
}

// One press does one thing, tried in this order: close the pause panel, click the screen's back
// button, open the pause panel.
void DesktopControls::Back() {
    if (auto* p = pause.get(); p && p->Shown()) {
        p->Show(false);
        return;
    }
    auto* ui = eng::UISystem::Current();
    if (auto* b = ui ? BackButton(ui->ReachableButtons()) : nullptr) {
        eng::Log::Info("DesktopControls: back");
        b->Click();
        return;
    }
    if (InStage()) {
        TogglePause();
        return;
    }
    // The lobby is the first screen: leaving the game is the window's close button.
}

void DesktopControls::TogglePause() {
    auto* panel = PausePanel();
    if (!panel) return;
    if (panel->Shown()) {
        panel->Show(false);
    } else if (InStage()) {
        // The highlight is dropped before the panel opens, so Return cannot click a button that
        // now lies behind it.
        ClearFocus();
        panel->Show(true);
    }
}

// Any stored value other than 1 counts as off, so the first press then switches the sound on. The
// setting is saved before the pause panel, if built, refreshes its display.
void DesktopControls::ToggleSound() {
    auto* user = UserDataManager::instance();
    const bool on = user->Sound() != 1;
    user->SaveSound(on);
    eng::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    eng::Log::Info("DesktopControls: sound {}", on ? "on" : "off");
    if (auto* p = pause.get()) p->RefreshSound();
}

// Runs once per frame in a stage. It reads the direction from the keys or, with none held, from
// the pad, turns that into an aim before the flight or steering during it, then handles the launch
// and the line.
void DesktopControls::Aim() {
    auto* ui = UIManager::m_Instance.get();
    auto* play = ui ? ui->UiPlay() : nullptr;
    LaunchJoystick* stick = play ? play->GetLaunchJoystick() : nullptr;
    if (!stick) {
        ShowAimLine(false);
        return;
    }
    const bool accepting = stick->AcceptsLaunch();
    Player* player = GameAbove::Get()->GetPlayer();
    // Each stage (and each retry, with its new character) opens with the same aim.
    if (player != aimPlayer.get()) {
        aimPlayer = player;
        aimAngle = aimStartAngle;
    }
    const bool flying = player && player->MissileMove();
    // A held pointer hides the aim line until a key or a full pad push aims again. The angle is
    // kept, so a launch by key still uses it.
    if (eng::InputSystem* in = eng::InputSystem::Current(); in && in->PointerHeld()) aiming = false;

    glm::vec2 d{0, 0};
    if (Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A)) d.x -= 1;
    if (Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D)) d.x += 1;
    if (Input::GetKey(KeyCode::Up) || Input::GetKey(KeyCode::W)) d.y += 1;
    if (Input::GetKey(KeyCode::Down) || Input::GetKey(KeyCode::S)) d.y -= 1;
    glm::vec2 held{0, 0};
    // On release the angle snaps to a whole degree; 359.6 rounds to 360, which fmod turns into 0.
    // Clearing the timer makes the next press count as a tap again.
    if (d == glm::vec2(0) && aimHeldFor > 0) {
        aimHeldFor = 0;
        aimAngle = std::fmod(std::round(aimAngle), 360.0f);
    }
    if (d != glm::vec2(0)) {
        held = glm::normalize(d);
        if (!flying) {
            const float toward = CommonFunc::CalculateAngle({0, 0, 0}, {held.x, held.y, 0});
            const float dt = eng::Time::DeltaTime();
            // The first frame of a press turns by one tap step. Nothing more happens until the
            // delay has passed, so a short press gives exactly one step; after that the angle
            // sweeps.
            if (aimHeldFor == 0) {
                aimAngle = TurnToward(aimAngle, toward, aimTapStep);
            } else if (aimHeldFor >= aimSweepDelay) {
                const float t = aimHeldFor - aimSweepDelay;
                // The sweep speeds up evenly from slow to full. With speeds of 40 and 120 degrees
                // a second, halfway through the ramp gives 40 + 80 * 0.5 = 80. A ramp time of zero
                // means full speed at once and avoids dividing by zero.
                const float ramp = aimSweepRamp > 0 ? std::min(1.0f, t / aimSweepRamp) : 1.0f;
                aimAngle =
                    TurnToward(aimAngle, toward, (aimSweepSlowSpeed + (aimSweepSpeed - aimSweepSlowSpeed) * ramp) * dt);
            }
            // Time always advances a little, even in a frame with a delta of 0; a timer left at 0
            // would make the next frame count as another first tap.
            aimHeldFor += std::max(dt, 1e-6f);
            aiming = true;
        }
    } else if (const glm::vec2 pad = Input::Stick(); glm::length(pad) > std::max(stick->deadZone, padDeadZone)) {
        // Diagonal pad input can be longer than 1, so it is cut to unit length; shorter input
        // keeps its strength for steering.
        held = glm::length(pad) > 1 ? glm::normalize(pad) : pad;
        // Past the launch threshold a pad's stick aims at its own angle.
        if (!flying && glm::length(pad) > LaunchJoystick::LAUNCH_INPUT) {
            aimAngle = CommonFunc::CalculateAngle({0, 0, 0}, {pad.x, pad.y, 0});
            aiming = true;
        }
    }
    // The joystick info is switched once, on the first frame of a hold, not on every frame.
    if (held != glm::vec2(0)) {
        // In flight the held direction steers; before it the knob shows the aim.
        stick->KeyHold(flying ? held : AngleDirection(aimAngle));
        if (!steering) play->OnJoystickInfo(false);
        steering = true;
    } else if (steering) {
        // Let go: the fist keeps its heading, as when a finger lifts.
        stick->KeyHold({0, 0});
        steering = false;
    }
    // Launches at the aim angle even if no direction was ever pressed. The info is switched here
    // only when no hold has done so already.
    if (Input::GetKeyDown(KeyCode::Space) || (Input::GetKeyDown(KeyCode::Return) && !focused)) {
        stick->Launch(aimAngle);
        if (!steering) play->OnJoystickInfo(true);
    }
    // Asked again because the launch above may have started the flight in this very frame, and the
    // line must not show for it.
    const bool nowFlying = player && player->MissileMove();
    ShowAimLine(aiming && accepting && !nowFlying && player && !player->IsDie());
}

bool DesktopControls::AimLineShown() const {
    const eng::SceneObject* o = aimLine.get();
    return o && o->ActiveSelf();
}

// Hiding keeps the object for later use. Showing places the line anew each time, since both the
// character's launch point and the angle can change between frames.
void DesktopControls::ShowAimLine(bool show) {
    eng::SceneObject* o = aimLine.get();
    if (!show) {
        if (o) o->SetActive(false);
        return;
    }
    const Player* player = GameAbove::Get()->GetPlayer();
    if (!player) return;
    if (!o) {
        o = Owner()->GetScene()->CreateObject("AimLine");
        auto* line = o->AddComponent<eng::LineRenderer>();
        line->SetWidth(aimLineWidth);
        line->startColor = aimLineColor;
        // The same colour with zero alpha makes the line fade out towards its far end.
        line->endColor = {aimLineColor.r, aimLineColor.g, aimLineColor.b, 0};
        line->sortingOrder = 100;
        aimLine = o;
    }
    // The layer is set on every call, not just at creation, so the line follows a new character
    // that sits on another layer.
    o->SetLayer(player->Owner()->Layer());
    auto* line = o->GetComponent<eng::LineRenderer>();
    const glm::vec3 from = player->LaunchOrigin();
    const glm::vec2 dir = AngleDirection(aimAngle);
    line->positions = {from, from + glm::vec3(dir * aimLineLength, 0)};
    o->SetActive(true);
}

// The ring is hidden, not destroyed, so the next highlight can reuse it.
void DesktopControls::ClearFocus() {
    if (auto* b = focused.get()) b->SetSelected(false);
    if (auto* r = ring.get()) r->SetActive(false);
    focused = nullptr;
}

// Null clears the highlight, and the button already highlighted is left alone. The old button is
// deselected before the new one is selected, so at most one is marked by this class.
void DesktopControls::MoveFocusTo(eng::Button* b) {
    if (b == focused.get()) return;
    ClearFocus();
    if (!b) return;
    focused = b;
    b->SetSelected(true);
    eng::SceneObject* r = ring.get();
    if (!r) {
        // Four bars make the frame: a panel's border fades with its fill.
        r = Owner()->GetScene()->CreateObject("FocusRing", b->Owner());
        r->AddComponent<eng::RectTransform>();
        // The bars come in the order bottom, top, left, right, each stretched along one edge of
        // the ring by its anchors.
        const glm::vec2 mins[4] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}}, maxs[4] = {{1, 0}, {1, 1}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            auto* bar = Owner()->GetScene()->CreateObject("Bar", r);
            auto* brt = bar->AddComponent<eng::RectTransform>();
            brt->anchorMin = mins[i];
            brt->anchorMax = maxs[i];
            brt->pivot = {0.5f, 0.5f};
            brt->anchoredPosition = {0, 0};
            // The size is added to the stretched length. With a width of 4, the horizontal bars
            // reach 2 past each corner and the vertical ones stop 2 short, so they meet without
            // overlapping and a translucent colour stays even.
            brt->sizeDelta =
                i < 2 ? glm::vec2(focusRingWidth, focusRingWidth) : glm::vec2(focusRingWidth, -focusRingWidth);
            auto* img = bar->AddComponent<eng::Image>();
            img->color = focusRingColor;
            // The frame must not catch pointer input meant for the button it surrounds.
            img->raycastTarget = false;
        }
        ring = r;
    }
    // As a child of the button, the ring follows its position and size without any update per
    // frame.
    r->SetParent(b->Owner(), false);
    r->SetActive(true);
    auto* rt = r->GetComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    // The margin counts on both sides: a margin of 6 makes the ring 12 larger each way, 6 beyond
    // each edge.
    rt->sizeDelta = glm::vec2(2 * focusRingMargin);
    eng::Log::Info("DesktopControls: focus on {}", b->Owner()->Name());
}

// The reachable buttons are gathered afresh on each move, so the highlight follows whatever the
// screen offers now.
void DesktopControls::MoveFocus(int step) {
    auto* ui = eng::UISystem::Current();
    if (!ui) return;
    std::vector<eng::Button*> reachable = ui->ReachableButtons();
    // A button drawn with nothing, or a hidden tap target (the title's debug
    // taps), is no stop for the highlight.
    std::erase_if(reachable, [this](eng::Button* b) {
        for (const auto& h : b->onClick)
            if (std::find(focusSkipHandlers.begin(), focusSkipHandlers.end(), h.method) != focusSkipHandlers.end())
                return true;
        // One active graphic with an alpha above 0.01, on the button or below it, is enough to
        // keep the button as a stop.
        for (auto* g : b->Owner()->GetComponentsInChildren<eng::Graphic>(false))
            if (g->IsActiveAndEnabled() && g->color.a > 0.01f) return false;
        return true;
    });
    if (reachable.empty()) {
        ClearFocus();
        return;
    }
    const auto it = std::find(reachable.begin(), reachable.end(), focused.get());
    const int n = static_cast<int>(reachable.size());
    // With no highlight, forward starts at the first button and backward at the last. Otherwise it
    // wraps: from 0 with step -1 and 4 buttons, -1 % 4 is -1, plus 4 is 3. The added n is needed
    // because C++ keeps the sign in %.
    int i = it == reachable.end() ? (step > 0 ? 0 : n - 1)
                                  : ((static_cast<int>(it - reachable.begin()) + step) % n + n) % n;
    MoveFocusTo(reachable[static_cast<size_t>(i)]);
}

// The order matters: a stale highlight goes first, so the later branches do not act on it, and
// keys that change the screen end the frame at once, so the same press is not read again for
// aiming or moving.
void DesktopControls::Update() {
    // A button that was hidden or covered loses the highlight.
    if (auto* b = focused.get()) {
        auto* ui = eng::UISystem::Current();
        const auto reachable = ui ? ui->ReachableButtons() : std::vector<eng::Button*>{};
        if (std::find(reachable.begin(), reachable.end(), b) == reachable.end()) ClearFocus();
    } else if (focused) {
        focused = nullptr;
    }
    // The count is compared with the last one seen, so several losses between two frames still
    // pause once. The InStage test ensures that the toggle can only open the panel here, never
    // close it.
    if (eng::Application::FocusLosses() != focusLosses) {
        focusLosses = eng::Application::FocusLosses();
        if (InStage()) TogglePause();
    }
    if (Input::GetKeyDown(KeyCode::M)) ToggleSound();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Back();
        return;
    }
    if (Input::GetKeyDown(KeyCode::P)) {
        TogglePause();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) MoveFocus(Input::ShiftHeld() ? -1 : 1);
    if (Input::GetKeyDown(KeyCode::Return) && focused) {
        eng::Button* b = focused.get();
        // The highlight is cleared before the click, since the click may change the screen.
        // Returning afterwards keeps this same Return press from launching in Aim.
        ClearFocus();
        b->Click();
        return;
    }
    // With a button highlighted in a stage, the code goes on below instead, and the arrows move
    // the highlight, not the aim.
    if (InStage() && !focused) {
        Aim();
        return;
    }
    ShowAimLine(false);
    // Leaving the aim while a direction is held must let go of the stick, because Aim no longer
    // runs to notice the key's release.
    if (steering) {
        if (auto* ui = UIManager::m_Instance.get())
            if (auto* play = ui->UiPlay())
                if (auto* stick = play->GetLaunchJoystick()) stick->KeyHold({0, 0});
        steering = false;
    }
    // Off the stage the arrows move the highlight.
    if (Input::GetKeyDown(KeyCode::Down) || Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::S) ||
        Input::GetKeyDown(KeyCode::D))
        MoveFocus(1);
    if (Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::W) ||
        Input::GetKeyDown(KeyCode::A))
        MoveFocus(-1);
}
