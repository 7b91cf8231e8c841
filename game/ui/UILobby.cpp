#include "game/ui/UILobby.h"

#include "engine/content/Fields.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIInventoryPopup.h"

void UILobby::Describe(eng::Fields& f) {
    f.Handler("ModePlay_OnClick", [this](int mode) { ModePlay_OnClick(mode); });
    f.Handler("InventoryCh_OnClick", [](int) { UIInventoryPopup::OpenFromLobby(ItemType::Ch); });
    f.Handler("InventoryPunch_OnClick", [](int) { UIInventoryPopup::OpenFromLobby(ItemType::Punch); });
}

void UILobby::Init() {
    if (gotoPlayMode != 0) {
        const int mode = gotoPlayMode;
        gotoPlayMode = 0;
        ModePlay_OnClick(mode);
    }
    gotoMod = 0;
}

void UILobby::ModePlay_OnClick(int mode) {
    if (mode > 2) return;
    auto* stages = StageManager::instance();
    auto* user = UserDataManager::instance();
    stages->CurrentModeNo = mode;
    stages->CurrentStageNo = user->GetModeLastClearStageNo(mode);
    user->SaveLastPlayMode(mode);
    stages->NextStage(true);
}
