#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
}
class Player;
class UIPausePanel;

/// What a desktop player's keys do: Escape goes back (the top popup's close
/// button, out of a screen, or pauses a stage), the arrows or WASD turn the
/// aim line toward the held direction at a steady rate (so any angle can be
/// aimed, not only eight) and steer the fist in flight, Space or Return
/// launches along the aim line, P pauses,
/// M switches sound, Tab and the arrows move a highlight over the buttons a
/// tap could reach and Return presses it. A pad's stick aims at its own
/// angle and steers like the arrows (its buttons arrive as keys). A stage also pauses when
/// the window loses focus.
class DesktopControls : public eng::Component {
    RH_COMPONENT(DesktopControls)
public:
    void Describe(eng::Fields& f) override;
    void Update() override;

    /// The pause panel, made from its template on first use.
    UIPausePanel* PausePanel();
    /// A stage is being played: the stick can launch and nothing covers it.
    bool InStage() const;
    eng::Button* Focused() const { return focused.get(); }

    /// the pause panel's template (Escape during a stage), made on first use
    eng::Asset<eng::Template> m_pausePanel;
    eng::Ref<eng::SceneObject> m_pauseParent;  ///< where the pause panel is made (this object when unset)
    /// Handlers of the buttons Escape presses (a popup's close, "no thanks").
    std::vector<std::string> backHandlers;
    /// Handlers of buttons the highlight passes over (hidden tap targets).
    std::vector<std::string> focusSkipHandlers;
    /// A pad's stick reads zero below this (a resting stick drifts a little).
    float padDeadZone = 0.15f;
    /// The highlight: a ring around the focused button, this far out and this thick (canvas units).
    float focusRingMargin = 14, focusRingWidth = 10;
    eng::Color focusRingColor{1.0f, 0.84f, 0.2f, 1};  ///< the highlight ring's colour
    /// A press of a direction turns the aim by aimTapStep degrees at once; held
    /// past aimSweepDelay seconds it sweeps, from aimSweepSlowSpeed up to
    /// aimSweepSpeed degrees a second over aimSweepRamp seconds. Let go, the aim
    /// rests on a whole degree, so taps reach every angle exactly.
    float aimTapStep = 1, aimSweepDelay = 0.2f;
    float aimSweepSpeed = 120;     ///< degrees a second the held aim sweeps at, once it has ramped up
    float aimSweepSlowSpeed = 30;  ///< degrees a second the held aim starts sweeping at
    float aimSweepRamp = 0.5f;     ///< seconds the sweep takes to speed up from the slow speed to the full one
    /// The aim when a stage opens, in degrees (0 up, 90 left, 270 right).
    float aimStartAngle = 270;
    /// The aim line: its length and width (world units) and its colour at the wrist; it fades out.
    float aimLineLength = 2.5f, aimLineWidth = 0.12f;
    eng::Color aimLineColor{1, 1, 1, 0.85f};  ///< the aim line's colour at the wrist; it fades to clear at its end

    /// The angle a key or pad launch goes at now.
    float AimAngle() const { return aimAngle; }
    /// The aim line is on screen.
    bool AimLineShown() const;

private:
    void Back();
    void TogglePause();
    void ToggleSound();
    void Aim();
    void ShowAimLine(bool show);
    void MoveFocus(int step);
    void MoveFocusTo(eng::Button* b);
    void ClearFocus();
    eng::Button* BackButton(const std::vector<eng::Button*>& reachable) const;

    eng::Ref<UIPausePanel> pause;
    eng::Ref<eng::Button> focused;
    eng::Ref<eng::SceneObject> ring, aimLine;
    float aimAngle = 270;
    float aimHeldFor = 0;        ///< seconds the current direction has been held
    bool aiming = false;         ///< keys or the pad aim now (a touch takes over)
    eng::Ref<Player> aimPlayer;  ///< the character the aim was last reset for
    bool steering = false;
    int focusLosses = 0;
};
