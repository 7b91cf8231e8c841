#include "game/actors/Player.h"

#include "game/actors/MissileMovement.h"

bool Player::LaunchJoystick(float) {
    ++launchRequests;
    return canLaunch;
}

MissileMovement* Player::MissileMove() const { return missileMove.get(); }
void Player::SetMissileMove(MissileMovement* m) { missileMove = m; }
