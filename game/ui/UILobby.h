#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

class UIStageMode;
class UISettingPopup;
class UIStageGroupPopup;

/// The lobby between stages: the tab row (modes, characters, punches, base
/// room), the settings button and, under the modes tab, the mode view and
/// the stage list. Other screens leave it two requests for when it is next
/// shown: reopen the current mode's stage list, or start a mode at once.
class UILobby : public eng::Component {
    RH_COMPONENT(UILobby)
public:
    void Describe(eng::Fields& f) override;

    /// The home state: the mode view under the modes tab, pending requests carried out.
    void Init();
    void AllOff();
    void SetModeSelected(ModeType type);

    void OpenSetting_OnClick();
    void Mode_OnClick();
    void InventoryCh_OnClick();
    void InventoryPunch_OnClick();
    void BaseRoom_OnClick();
    /// Starts the stage after the mode's last cleared one (modes 1 and 2).
    void ModePlay_OnClick(int mode);
    /// Opens the mode's stage list (modes 1 and 2).
    void ModeStage_OnClick(int mode);

    UIStageMode* UiStageMode() const { return uiStageMode.get(); }
    UISettingPopup* UiPopupSetting() const { return uiPopupSetting.get(); }
    UIStageGroupPopup* UiStageGroupPopup() const { return uiStageGroupPopup.get(); }
    eng::SceneObject* UiInventoryPopup() const { return uiInventoryPopup.get(); }

    int GotoMode() const { return gotoMod; }
    void SetGotoMode(int mode) { gotoMod = mode; }
    int GotoPlayMode() const { return gotoPlayMode; }
    void SetGotoPlayMode(int mode) { gotoPlayMode = mode; }

    int gotoMod = 0;
    int gotoPlayMode = 0;

private:
    void OpenInventory(ModeType tab, ItemType page);

    /// the mode view: each mode's stars, gauge and lock
    eng::Ref<UIStageMode> uiStageMode;
    eng::Ref<UISettingPopup> uiPopupSetting;        ///< the settings popup
    eng::Ref<UIStageGroupPopup> uiStageGroupPopup;  ///< the stage list of the chosen mode
    eng::Ref<eng::SceneObject> uiInventoryPopup;    ///< the inventory popup's object, opened on a page from the tabs
    /// the tabs' highlights in mode-type order (Mode, InvenCh, InvenPunch, BaseRoom); the open one shows
    std::vector<eng::Ref<eng::SceneObject>> modeTypeSelected;
    eng::Ref<eng::SceneObject> baseRoomUnlock;  ///< the base room tab's lock, shown until the room is unlocked
};
