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
class UIPausePanel;

/// What a desktop player's keys do: Escape goes back (the top popup's close
/// button, out of a screen, or pauses a stage), the arrows or WASD aim and
/// steer the fist like the launch stick, Space or Return launches, P pauses,
/// M switches sound, Tab and the arrows move a highlight over the buttons a
/// tap could reach and Return presses it. A pad's stick aims and steers
/// like the arrows (its buttons arrive as keys). A stage also pauses when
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

    eng::Asset<eng::Template> m_pausePanel;
    eng::Ref<eng::SceneObject> m_pauseParent;
    /// Handlers of the buttons Escape presses (a popup's close, "no thanks").
    std::vector<std::string> backHandlers;
    /// Handlers of buttons the highlight passes over (hidden tap targets).
    std::vector<std::string> focusSkipHandlers;
    /// A pad's stick reads zero below this (a resting stick drifts a little).
    float padDeadZone = 0.15f;
    /// The highlight: a ring around the focused button, this far out and this thick (canvas units).
    float focusRingMargin = 14, focusRingWidth = 10;
    eng::Color focusRingColor{1.0f, 0.84f, 0.2f, 1};

private:
    void Back();
    void TogglePause();
    void ToggleSound();
    void Aim();
    void MoveFocus(int step);
    void MoveFocusTo(eng::Button* b);
    void ClearFocus();
    eng::Button* BackButton(const std::vector<eng::Button*>& reachable) const;

    eng::Ref<UIPausePanel> pause;
    eng::Ref<eng::Button> focused;
    eng::Ref<eng::SceneObject> ring;
    glm::vec2 aim{0, 1};  ///< last direction held; straight up until one is
    bool steering = false;
    int focusLosses = 0;
};
