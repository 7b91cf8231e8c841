#pragma once
#include "engine/base/Object.h"

namespace eng {
class Fields;
class SceneObject;
}  // namespace eng

/// The play screen's hints for the first stages: the finger over stage 1 and
/// the "drag to punch" line, shown with the stick until the stage's first launch.
class PlayHint {
public:
    void Describe(eng::Fields& f);
    /// Shows what the current stage teaches, or hides both hints.
    void Show(bool enable);
    /// Each frame: the finger hides while a fist flies, where it would only point at the flight.
    void FollowFlight(bool flying);

private:
    eng::Ref<eng::SceneObject> m_fingerTutorial;  ///< the finger hint, shown on stage 1 (never on a daily stage)
    eng::Ref<eng::SceneObject> m_joystickText;    ///< the "drag to punch" line next to the stick
    /// Last stage of mode 1 whose "drag to punch" line is shown, until that stage's first launch.
    int joystickTextLastStage = 0;
    bool fingerWanted = false;  ///< the finger was asked for; it still hides during a flight
};
