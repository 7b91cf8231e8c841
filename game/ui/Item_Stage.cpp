/*
 * Shows one stage in the list as playable or locked and passes a tap on to the list. SetInfo must
 * run first, because the tap handler relies on the number and lock state it stores.
 */
#include "game/ui/Item_Stage.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShow.h"
#include "game/ui/UIStageGroupPopup.h"

void Item_Stage::Describe(eng::Fields& f) {
    f("stageOn", stageOn);
    f("stageOff", stageOff);
    f("text_StageNo", text_StageNo);
    f("text_StageNoOff", text_StageNoOff);
    f("image_SelectBg", image_SelectBg);
    f.Handler("StageItem_OnClick", [this](int) { StageItem_OnClick(); });
}

void Item_Stage::SetInfo(int no) {
    stageNo = no;
    UIShow::Text(text_StageNo.get(), std::to_string(no));
    UIShow::Text(text_StageNoOff.get(), std::to_string(no));
    const int mode = StageManager::instance()->Run().CurrentModeNo;
    auto* user = UserDataManager::instance();
    // With stage 4 as the last clear, stage 5 is open (4 + 1 >= 5) and stage 6 is locked, unless
    // debug mode opens it.
    isStageOn = user->GetModeLastClearStageNo(mode) + 1 >= no || GameAbove::Get()->DebugMode();
    UIShow::Set(stageOn, isStageOn);
    UIShow::Set(stageOff, !isStageOn);
    UIShow::Sprite(image_SelectBg.get(), fmt::format("Image/StageSelect_{}", user->GetStageRate(mode, no)));
}

void Item_Stage::StageItem_OnClick() {
    if (!isStageOn) return;
    // Without a live owner the tap falls back to the lobby's list, and does nothing if there is
    // none.
    UIStageGroupPopup* list = owner.get();
    if (!list) {
        auto* lobby = UIManager::instance()->UiLobby();
        list = lobby ? lobby->UiStageGroupPopup() : nullptr;
    }
    if (list) list->SelectStage(stageNo);
}
