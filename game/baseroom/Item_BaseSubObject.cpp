/*
 * Shows one sub object with its picture and price, and sells it for gold. The room screen picks
 * the object through Setting(); after a purchase the slot hands itself back to the screen, which
 * either binds it to another offer or hides it, so one slot can sell several objects in turn.
 */
#include "game/baseroom/Item_BaseSubObject.h"

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/baseroom/UIBaseRoom.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"

void Item_BaseSubObject::Describe(eng::Fields& f) {
    f("item", item);
    f("price", price);
    f.Handler("BuyGold_OnClick", [this](int) { BuyGold_OnClick(); });
}

void Item_BaseSubObject::Setting(int itemIndex) {
    curItemIndex = itemIndex;
    const auto* info = TableManager::instance()->GetBaseItemInfo(BaseItemType::Sub, itemIndex);
    if (auto* label = price.get()) label->text = info ? std::to_string(info->price) : "";
    if (auto* image = item.get()) {
        auto* res = eng::Resources::Current();
        std::shared_ptr<eng::Sprite> picture =
            info && res ? res->Load<eng::Sprite>("Image/SubObject/" + info->image, true) : nullptr;
        image->SetSprite(picture);
        // Without its picture the slot still sells; it just shows no image.
        image->SetEnabled(picture != nullptr);
    }
}

void Item_BaseSubObject::BuyGold_OnClick() {
    const auto* info = TableManager::instance()->GetBaseItemInfo(BaseItemType::Sub, curItemIndex);
    if (!info) return;
    auto* user = UserDataManager::instance();
    if (user->Gold() < info->price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    // The purchase has to go through before the screen is refreshed, because the next offer is
    // chosen from what is still not owned.
    if (!user->Purchase(Goods::BaseSub, curItemIndex, info->price)) return;
    Analytics::LogEvent("BuyItem", {{"BaseSub", std::to_string(curItemIndex)}});
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject())
        room->GenerateItemEffect(BaseItemType::Sub, curItemIndex - 1);
    // Last on purpose: the refresh may call Setting() on this very slot and replace curItemIndex,
    // which the log entry and the effect above need to be the object just bought.
    if (auto* screen = Owner()->GetComponentInParent<UIBaseRoom>()) screen->RefreshSubObjectItem(this);
}
