/*
 * Switches the lobby between its mode view, stage list, inventory, settings and base room. Init is
 * the home state, reached from the modes tab and when the inventory closes; the other handlers
 * hide what they replace, move the tab highlight and hand over to the popup or manager concerned.
 * Starting a stage goes through StageManager with progress read from the user data.
 */
#include "game/ui/UILobby.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/UIInventoryPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettingPopup.h"
#include "game/ui/UIShow.h"
#include "game/ui/UIStageGroupPopup.h"
#include "game/ui/UIStageMode.h"

void UILobby::Describe(eng::Fields& f) {
    f("uiStageMode", uiStageMode);
    f("uiPopupSetting", uiPopupSetting);
    f("uiStageGroupPopup", uiStageGroupPopup);
    f("uiInventoryPopup", uiInventoryPopup);
    f("modeTypeSelected", modeTypeSelected);
    f("baseRoomUnlock", baseRoomUnlock);
    f.Handler("OpenSetting_OnClick", [this](int) { OpenSetting_OnClick(); });
    f.Handler("Mode_OnClick", [this](int) { Mode_OnClick(); });
    f.Handler("InventoryCh_OnClick", [this](int) { InventoryCh_OnClick(); });
    f.Handler("InventoryPunch_OnClick", [this](int) { InventoryPunch_OnClick(); });
    f.Handler("BaseRoom_OnClick", [this](int) { BaseRoom_OnClick(); });
    f.Handler("ModePlay_OnClick", [this](int mode) { ModePlay_OnClick(mode); });
    f.Handler("ModeStage_OnClick", [this](int mode) { ModeStage_OnClick(mode); });
}

void UILobby::Init() {
    BaseRoomAbove* room = BaseRoomAbove::Get();
    // The lock also shows when there is no base room at all.
    UIShow::Set(baseRoomUnlock, !(room && room->Unlock()));
    UIShow::Set(uiPopupSetting.get(), false);
    UIShow::Set(uiStageGroupPopup.get(), false);
    UIShow::Set(uiInventoryPopup, false);
    UIShow::Set(uiStageMode.get(), true);
    // The mode view may carry out a pending request and leave the lobby for a stage.
    if (auto* view = uiStageMode.get()) view->Init();
    SetModeSelected(ModeType::Mode);
    // Items earned on a stage (the clear reward) mark their tab as soon as the lobby is back.
    if (auto* ui = UIManager::instance()) ui->CheckInventoryNoti();
}

void UILobby::AllOff() {
    UIShow::Set(uiStageMode.get(), false);
    UIShow::Set(uiPopupSetting.get(), false);
    UIShow::Set(uiStageGroupPopup.get(), false);
    UIShow::Set(uiInventoryPopup, false);
}

void UILobby::SetModeSelected(ModeType type) {
    for (auto& o : modeTypeSelected) UIShow::Set(o, false);
    // Mode types count from 1 and the highlights from 0, so type 1 lights entry 0. A type outside
    // the list leaves every highlight off.
    const int k = static_cast<int>(type) - 1;
    if (k >= 0 && k < static_cast<int>(modeTypeSelected.size()))
        UIShow::Set(modeTypeSelected[static_cast<size_t>(k)], true);
}

void UILobby::OpenSetting_OnClick() {
    UIShow::Set(uiPopupSetting.get(), true);
}

void UILobby::Mode_OnClick() {
    Init();
}

void UILobby::InventoryCh_OnClick() {
    OpenInventory(ModeType::InvenCh, ItemType::Ch);
}

void UILobby::InventoryPunch_OnClick() {
    OpenInventory(ModeType::InvenPunch, ItemType::Punch);
}

void UILobby::OpenInventory(ModeType tab, ItemType page) {
    // Everything is hidden first, so the inventory never opens over the mode view or the stage
    // list.
    AllOff();
    SetModeSelected(tab);
    // If no popup component was found, its object stays hidden and the lobby shows only the tab
    // row.
    if (!UIInventoryPopup::OpenFromLobby(page)) UIShow::Set(uiInventoryPopup, false);
}

void UILobby::BaseRoom_OnClick() {
    BaseRoomAbove* room = BaseRoomAbove::Get();
    // A tap on the locked room changes nothing, not even the highlight.
    if (!room || !room->Unlock()) return;
    SetModeSelected(ModeType::BaseRoom);
    room->Enter(0);
}

void UILobby::ModePlay_OnClick(int mode) {
    // Modes above 2 have no numbered stages to start from here, so the tap is ignored.
    if (mode > 2) return;
    auto* stages = StageManager::instance();
    auto* user = UserDataManager::instance();
    user->SaveLastPlayMode(mode);
    // With stage 7 as the last one cleared, stage 8 starts.
    stages->StartStage(mode, user->GetModeLastClearStageNo(mode) + 1);
}

void UILobby::ModeStage_OnClick(int mode) {
    if (mode > 2) return;
    // The mode is selected before the list opens on it.
    StageManager::instance()->SelectMode(mode);
    eng::Log::Info("UILobby: stage list of mode {}", mode);
    UIShow::Set(uiStageMode.get(), false);
    // The list's object is made active before Open fills it, the same order that the inventory
    // uses.
    UIShow::Set(uiStageGroupPopup.get(), true);
    if (auto* list = uiStageGroupPopup.get()) list->Open(mode);
}
