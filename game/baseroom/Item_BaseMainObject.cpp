/*
 * Prices, places and sells one main object the player does not own. Setting() binds the badge to a
 * table entry and keeps the camera, canvas and target that Place() then uses to follow the object
 * on screen, so it has to run first. A click charges the player, plays the room's effect and hides
 * the badge, while a drag on the badge's face is passed to the room as panning.
 */
#include "game/baseroom/Item_BaseMainObject.h"

#include "engine/content/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
    f("edgeMargin", edgeMargin);
    f.Handler("BuyGold_OnClick", [this](int) { BuyGold_OnClick(); });
}

void Item_BaseMainObject::Setting(int itemIndex) {
    curItemIndex = itemIndex;
    const auto* info = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, itemIndex);
    if (auto* label = price.get()) label->text = info ? std::to_string(info->price) : "";
    BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject();
    cam = room ? room->BaseRoomCamera() : nullptr;
    canvas = UIManager::instance()->Canvas();
    // The table index counts from 1 and the room's items from 0, so index 3 finds item 2; the
    // purchase effect below needs the same shift.
    target = room ? room->GetBaseItem(BaseItemType::Main, itemIndex - 1) : nullptr;
}

void Item_BaseMainObject::Place() {
    auto* place = target.get();
    if (!place) return;
    glm::vec3 p =
        UISpace::WorldToUIWorldSpace(cam.get(), canvas.get(), place->GetTransform()->Position(), offset.x, offset.y);
    p.z = 0;
    // A badge whose object is on screen stays whole at the edge instead of
    // being cut by it; one whose object has gone off screen goes with it.
    auto* rt = Owner()->GetComponent<eng::RectTransform>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    if (rt && scale > 0) {
        // In screen pixels: a badge 100 units wide with a margin of 16 at scale 2 gives 132. On a
        // screen 1080 wide, an x between -132 and 132 becomes 132 and one between 948 and 1212
        // becomes 948; beyond those ranges x is left alone.
        const float half = (rt->rect().width * 0.5f + edgeMargin) * scale;
        const float width = static_cast<float>(eng::Screen::width());
        if (p.x > -half && p.x < half) p.x = half;
        if (p.x < width + half && p.x > width - half) p.x = width - half;
    }
    GetTransform()->SetPosition(p);
}

// The finger's way up to the drag threshold, so the room keeps under it; this frame's move follows in OnDrag.
void BadgeDrag::OnBeginDrag(const eng::PointerEventData& e) {
    // With the press at x 100, the finger now at 112 and a delta of 5, this pans 7 and OnDrag()
    // adds the other 5.
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject())
        room->PanByPixels(e.position - e.pressPosition - e.delta);
}

void BadgeDrag::OnDrag(const eng::PointerEventData& e) {
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject()) room->PanByPixels(e.delta);
}

void Item_BaseMainObject::BuyGold_OnClick() {
    const auto* info = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, curItemIndex);
    if (!info) return;
    auto* user = UserDataManager::instance();
    if (user->Gold() < info->price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    // Purchase() can still refuse after the gold check; then nothing is logged, no effect plays
    // and the badge stays up.
    if (!user->Purchase(Goods::BaseMain, curItemIndex, info->price)) return;
    Analytics::LogEvent("BuyItem", {{"BaseMain", std::to_string(curItemIndex)}});
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject())
        room->GenerateItemEffect(BaseItemType::Main, curItemIndex - 1);
    Owner()->SetActive(false);
}
