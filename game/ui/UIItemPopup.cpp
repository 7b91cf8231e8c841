/*
 * Offers drills for a rewarded advertisement: a successful result closes the popup, saves the new
 * count and redraws the bar.
 */
#include "game/ui/UIItemPopup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIItem.h"

void UIItemPopup::Describe(eng::Fields& f) {
    f("uiItem", uiItem);
    f.Handler("DrillAds_OnClick", [this](int) { DrillAds_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIItemPopup::Open() {
    Owner()->SetActive(true);
}

void UIItemPopup::Close_OnClick() {
    Owner()->SetActive(false);
}

void UIItemPopup::DrillAds_OnClick() {
    if (!UIItem::CanUseNow()) return;
    // The result can arrive after the popup is gone, so the callback holds a reference that it
    // tests rather than a bare this.
    eng::Ref<UIItemPopup> self(this);
    AdsManager::instance()->ShowRewardAd(AdsType::RvDrillGet, [self](int result) {
        if (auto* popup = self.get()) popup->OnReward(result);
    });
}

void UIItemPopup::OnReward(int result) {
    // Any result other than 1 gives nothing and leaves the popup open.
    if (result != 1) return;
    Owner()->SetActive(false);
    UserDataManager::instance()->SaveDrillCount(ADS_DRILL_COUNT);
    if (uiItem) uiItem->SetInfo();
}
