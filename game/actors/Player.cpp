#include "game/actors/Player.h"

bool Player::LaunchJoystick(float) {
    ++launchRequests;
    return canLaunch;
}
