#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "game/base/SceneSingleton.h"
#include "game/ui/BaseRoomAbove.h"

namespace eng {
class Camera;
}
class BaseRoom;
class UIBaseRoom;

/// The base room meta game: when the room opens, entering and leaving it
/// (cameras and screens), the visitor brought along from play, and which
/// room objects are still for sale.
class BaseRoomManager : public SceneSingleton<BaseRoomManager>, public BaseRoomAbove {
    RH_COMPONENT(BaseRoomManager)
public:
    void Describe(eng::Fields& f) override;
    void Load(std::function<void()> action) override;

    /// The last cleared stage of mode 1 has reached unlockLv.
    bool Unlock() const override;
    /// True once per run: the first time the room is found open after it was closed.
    bool IsNewOpen() override;

    /// 0: from the lobby or the unlock popup; 1: a visitor waiting at the
    /// lobby; 2: between two stages. Leaving goes back the same way.
    void Enter(int prevMode) override;
    void InitScreen() override;
    bool OpenFromStart() override;
    void Exit();
    /// Leaves straight into the stage after the last cleared one of mode.
    void Exit_NextLevel(int mode);

    /// Main objects not owned yet, in table order.
    std::vector<int> GetBuyableMainObjectList() const;
    /// The first three sub objects not owned yet, in table order.
    std::vector<int> GetBuyableSubObjectList() const;

    int UnlockLv() const override { return unlockLv; }
    int UnlockRvRewardGold() const { return unlockRvRewardGold; }
    int VisitorPopupInterval() const { return visitorPopupInterval; }
    BaseRoom* BaseRoomObject() const;
    void SetBaseRoomObject(BaseRoom* room);
    int GetSubItem() const { return getSubItem; }
    void SetGetSubItem(int index) override { getSubItem = index; }
    int PrevMode() const { return prevMode; }
    /// A visitor is due after clearing this stage (it must be a multiple of the interval).
    bool IsVisitorStage(int stageNo) const override;

    static constexpr const char* ROOM_TEMPLATE = "Prefab/Base/BaseRoom";
    static constexpr int MAX_SUB_OFFERS = 3;

private:
    void ReleaseUnused();
    UIBaseRoom* Screen() const;

    int unlockLv = 5;              ///< the mode 1 stage whose clear opens the base room
    int unlockRvRewardGold = 300;  ///< the gold the room's opening notice gives for watching an advertisement
    /// Every this many stages a clear offers to invite a waiting visitor (at least 1)
    int visitorPopupInterval = 5;
    bool unlockState = false;
    int prevMode = 0;
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<BaseRoom> baseRoomObject;
    int getSubItem = 0;
};
