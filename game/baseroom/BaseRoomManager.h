#pragma once
#include "game/base/SceneSingleton.h"

/// The base room meta game.
class BaseRoomManager : public SceneSingleton<BaseRoomManager> {
    RH_COMPONENT(BaseRoomManager)
public:
    bool Unlock() const { return false; }
    void Enter(int prevMode);
};
