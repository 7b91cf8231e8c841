#include "game/baseroom/Item_BaseMainObject.h"

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/baseroom/BaseItem.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISpace.h"

void Item_BaseMainObject::Describe(eng::Fields& f) {
    f("price", price);
    f("offset", offset);
    f.Handler("BuyGold_OnClick", [this](int) { BuyGold_OnClick(); });
}

void Item_BaseMainObject::Setting(int itemIndex) {
    curItemIndex = itemIndex;
    const auto* info = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, itemIndex);
    if (auto* label = price.get()) label->text = info ? std::to_string(info->price) : "";
    BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject();
    cam = room ? room->BaseRoomCamera() : nullptr;
    canvas = UIManager::instance()->Canvas();
    target = room ? room->GetBaseItem(BaseItemType::Main, itemIndex - 1) : nullptr;
}

void Item_BaseMainObject::LateUpdate() {
    auto* place = target.get();
    if (!place) return;
    glm::vec3 p =
        UISpace::WorldToUIWorldSpace(cam.get(), canvas.get(), place->GetTransform()->Position(), offset.x, offset.y);
    p.z = 0;
    GetTransform()->SetPosition(p);
}

void Item_BaseMainObject::BuyGold_OnClick() {
    const auto* info = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, curItemIndex);
    if (!info) return;
    auto* user = UserDataManager::instance();
    if (user->Gold() < info->price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    if (!user->Purchase(Goods::BaseMain, curItemIndex, info->price)) return;
    Analytics::LogEvent("BuyItem", {{"BaseMain", std::to_string(curItemIndex)}});
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject())
        room->GenerateItemEffect(BaseItemType::Main, curItemIndex - 1);
    Owner()->SetActive(false);
}
