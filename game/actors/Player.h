#pragma once
#include "engine/scene/Component.h"

/// The player character. (Shell: the character comes with the stage issue.)
class Player : public eng::Component {
    RH_COMPONENT(Player)
public:
    /// Asks the character to launch toward z degrees; false when it cannot now.
    bool LaunchJoystick(float z);

    bool canLaunch = true;
    int launchRequests = 0;
};
