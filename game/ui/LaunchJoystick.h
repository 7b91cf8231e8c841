#pragma once
#include <glm/vec2.hpp>

#include "engine/base/Object.h"
#include "engine/ui/Joystick.h"

class UIPlay;

/// The launch stick: its base rests low in the middle of the screen; a drag
/// past LAUNCH_INPUT launches once per touch, and the flight steers by it after.
/// A drag reads from where its press went down, not from the base's centre:
/// a press a little off the knob still flies the way the finger moved.
class LaunchJoystick : public eng::Joystick {
    RH_COMPONENT(LaunchJoystick)
public:
    static constexpr float LAUNCH_INPUT = 0.3f;

    void Describe(eng::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;

    /// A reading held by keys or a pad (length 0 to 1): the dead zone applies
    /// and the handle shows it, as for a touch.
    void KeyHold(glm::vec2 v);

    /// Whether a launch would be taken now: the stick is on screen, play is
    /// open and no screen of the publisher kit covers it. Touch, keys and pad
    /// all ask here.
    bool AcceptsLaunch() const;
    /// Asks the game for a launch toward angle (degrees, 0 up, counter-clockwise)
    /// when one is accepted; true when it was asked.
    bool Launch(float angle);

    bool Launched() const { return launched; }
    glm::vec2 RestPosition() const { return restPosition; }

    eng::Ref<UIPlay> uiPlay;  ///< the play screen, whose hints a drag hides and a release shows again

private:
    void PlaceAtRest();
    bool launched = false;
    bool restKnown = false;
    glm::vec2 restPosition{0, 0};
};
