/*
 * Keeps the drill counter on the play screen and handles taps on it. A tap either spends a held
 * drill and mounts it on the player, or opens the popup that offers more; SetInfo then redraws
 * from the saved count.
 */
#include "game/ui/UIItem.h"

#include <string>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Player.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIItemPopup.h"

void UIItem::Describe(eng::Fields& f) {
    f("text_DrillCount", text_DrillCount);
    f("m_AddDrillCount", m_AddDrillCount);
    f("m_DrillNoti", m_DrillNoti);
    f("uiItemPopup", uiItemPopup);
    f.Handler("ItemDrill_OnClick", [this](int) { ItemDrill_OnClick(); });
}

void UIItem::OnDisable() {
    if (m_DrillNoti) m_DrillNoti->SetActive(false);
}

void UIItem::SetInfo() {
    const int n = UserDataManager::instance()->GetDrillCount();
    if (text_DrillCount) text_DrillCount->SetText(std::to_string(n));
    if (m_AddDrillCount) m_AddDrillCount->SetActive(n == 0);
    auto* stages = StageManager::instance();
    const Stage* stage = stages->CurrentStage();
    // The hint needs both a retry and a drill stage.
    const bool hint = stages->Run().IsRetryGameStart && stage && stage->IsDrillStage();
    if (m_DrillNoti) m_DrillNoti->SetActive(hint);
    // The retry mark is used up once the hint shows, so the next SetInfo, such as the one after a
    // drill is used, hides it again.
    if (hint) stages->ClearRetryGameStart();
}

bool UIItem::CanUseNow() {
    const Stage* stage = StageManager::instance()->CurrentStage();
    if (!stage || stage->IsResult()) return false;
    const Player* player = GameAbove::Get()->GetPlayer();
    return player && !player->MissileMove();
}

void UIItem::ItemDrill_OnClick() {
    // Also guarantees that the player used below exists.
    if (!CanUseNow()) return;
    auto* user = UserDataManager::instance();
    const int n = user->GetDrillCount();
    if (n <= 0) {
        if (uiItemPopup) uiItemPopup->Open();
        return;
    }
    user->UseDrillCount(n);
    GameAbove::Get()->GetPlayer()->SetDrill();
    SetInfo();
}
