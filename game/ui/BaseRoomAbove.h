#pragma once
#include "game/base/Provided.h"

/// The base room as the screens see it: whether it is open, and the way in.
/// Implemented above, by `BaseRoomManager` (game/baseroom); linked in `LinkGameModules`.
class BaseRoomAbove : public Provided<BaseRoomAbove> {
public:
    virtual ~BaseRoomAbove() = default;
    virtual bool Unlock() const = 0;
    /// The last cleared stage of mode 1 that opens the room.
    virtual int UnlockLv() const = 0;
    /// True once per run: the first time the room is found open.
    virtual bool IsNewOpen() = 0;
    /// A visitor is due after clearing this stage.
    virtual bool IsVisitorStage(int stageNo) const = 0;
    virtual void Enter(int prevMode) = 0;
    /// A sub object just won as a clear reward, to be shown on the next entry.
    virtual void SetGetSubItem(int index) = 0;
    /// The room screen is being shown: fill its offers.
    virtual void InitScreen() = 0;
    /// Opens the room right after start-up; false (with a log line) when it is locked.
    virtual bool OpenFromStart() = 0;
};
