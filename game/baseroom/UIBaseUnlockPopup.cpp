/*
 * Offers gold for watching an advertisement before the player enters the base room. EndEvent()
 * fills in the amount and arms the button; both a watched advertisement and closing the popup lead
 * to Enter(0).
 */
#include "game/baseroom/UIBaseUnlockPopup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"

void UIBaseUnlockPopup::Describe(eng::Fields& f) {
    f("rewardGold", rewardGold);
    f.Handler("EndEvent", [this](int v) { EndEvent(v); });
    f.Handler("PlayUnLockMode_OnClick", [this](int) { PlayUnLockMode_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIBaseUnlockPopup::EndEvent(int) {
    isAddGoldGet = false;
    if (auto* label = rewardGold.get()) label->text = std::to_string(BaseRoomManager::instance()->UnlockRvRewardGold());
}

void UIBaseUnlockPopup::PlayUnLockMode_OnClick() {
    if (isAddGoldGet) return;
    // Blocks further clicks while the advertisement runs. A failed one clears the flag for another
    // try; after a success it stays set until EndEvent().
    isAddGoldGet = true;
    eng::Ref<UIBaseUnlockPopup> self(this);
    AdsManager::instance()->ShowRewardAd(AdsType::RvUnLockBasePopup, [self](int result) {
        UIBaseUnlockPopup* popup = self.get();
        if (result != 1) {
            if (popup) popup->isAddGoldGet = false;
            return;
        }
        auto* manager = BaseRoomManager::instance();
        // Does not depend on the popup: if it has gone by the time the result arrives, the gold is
        // still credited and the room still entered.
        UserDataManager::instance()->CreditGold(manager->UnlockRvRewardGold());
        if (popup) popup->Owner()->SetActive(false);
        manager->Enter(0);
    });
}

void UIBaseUnlockPopup::Close_OnClick() {
    Owner()->SetActive(false);
    BaseRoomManager::instance()->Enter(0);
}
