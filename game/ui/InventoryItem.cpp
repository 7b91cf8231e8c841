/*
 * Draws one inventory cell from its record and the saved progress, and turns taps into equipping
 * or buying. Kind picks the character or the punch side of the user data in each lookup, so both
 * kinds share the same logic. A tap changes the saved data first, then ApplyEquipped hands the
 * equipped item to the stage or the player, and RefreshPage redraws. In debug mode the tap
 * handlers skip their checks and grant the item outright.
 */
#include "game/ui/InventoryItem.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Player.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIInventoryPopup.h"
#include "game/ui/UIManager.h"

namespace {
// A null object is accepted, so a cell can do without a frame, badge or hint.
void Show(eng::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
template <class C>
eng::SceneObject* ObjectOf(const eng::Ref<C>& c) {
    return c ? c->Owner() : nullptr;
}
/// 1234567 as "1,234,567".
std::string Grouped(int value) {
    std::string digits = std::to_string(value < 0 ? -value : value), out;
    // A comma goes in where a multiple of three digits is still to come: for 1234567 that is
    // before index 1 (6 left) and index 4 (3 left). The sign is kept out of the digits so it is
    // not counted.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}
bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

void InventoryItem::DescribeCell(eng::Fields& f) {
    f("btn_PriceGold", btn_PriceGold);
    f("text_PriceGold", text_PriceGold);
    f("btn_PriceAds", btn_PriceAds);
    f("bg_Select", bg_Select);
    f("bg_Available", bg_Available);
    f("bg_Unavailable", bg_Unavailable);
    f("noti", noti);
    f("rewardHint", rewardHint);
    f.Handler("Select_OnClick", [this](int) { Select_OnClick(); });
    f.Handler("BuyGold_OnClick", [this](int) { BuyGold_OnClick(); });
    f.Handler("BuyAds_OnClick", [this](int) { BuyAds_OnClick(); });
}

bool InventoryItem::IsHave(int id) const {
    auto* user = UserDataManager::instance();
    return Kind() == ItemType::Ch ? user->IsHaveCh(id) : user->IsHavePunch(id);
}
bool InventoryItem::IsEarned(int id) const {
    auto* user = UserDataManager::instance();
    return Kind() == ItemType::Ch ? user->IsMaxStepCh(id) : user->IsMaxStepPunch(id);
}
bool InventoryItem::IsEquipped(int id) const {
    auto* user = UserDataManager::instance();
    return (Kind() == ItemType::Ch ? user->EquipChId() : user->EquipPunchId()) == id;
}
bool InventoryItem::InNotiList(int id) const {
    auto* user = UserDataManager::instance();
    return Contains(Kind() == ItemType::Ch ? user->ChNotiList() : user->PunchNotiList(), id);
}

void InventoryItem::Refresh() {
    Draw();
}

void InventoryItem::Draw() {
    const InventoryRecord info = Record();
    // Frames, buttons and badges are switched off before the state is worked out, so nothing from
    // an earlier draw stays on.
    Show(bg_Select.get(), false);
    Show(bg_Available.get(), false);
    Show(bg_Unavailable.get(), false);

    const std::string folder = Kind() == ItemType::Ch ? "Image/Character/" : "Image/Punch/";
    auto* res = eng::Resources::Current();
    // If the sprite cannot be loaded, both images keep what they had and the rest of the cell is
    // still drawn.
    if (auto sprite = res ? res->Load<eng::Sprite>(folder + info.image) : nullptr) {
        if (picture) picture->SetSprite(sprite);
        if (silhouette) {
            silhouette->SetSprite(sprite);
            const float shade = Kind() == ItemType::Ch ? 60.0f / 255.0f : 0.0f;
            silhouette->color = eng::Color{shade, shade, shade, 1};
        }
    }
    // Only the picture is switched; the silhouette's object is left alone, so it is what remains
    // of an item not yet shown.
    Show(ObjectOf(picture), false);
    Show(ObjectOf(btn_PriceGold), false);
    Show(ObjectOf(btn_PriceAds), false);
    Show(noti.get(), false);

    const bool owned = IsHave(info.id);
    const bool earned = IsEarned(info.id);
    Show(rewardHint.get(), info.getType == GET_REWARD && !owned && !earned);
    bool offered = false;
    if (info.getType == GET_DEFAULT || owned || earned) {
        Show(ObjectOf(picture), true);
        // Being earned is enough to put the item on offer. An earned reward item priced at 500
        // gold ends up with its picture, the gold button reading 500 and the unavailable frame.
        if (earned) {
            offered = true;
            Show(noti.get(), InNotiList(info.id));
        }
    }
    if (info.getType == GET_SHOP) {
        Show(ObjectOf(picture), true);
        if (!owned) offered = true;
    }
    if (offered) {
        if (info.priceType == PriceType::Gold) {
            Show(ObjectOf(btn_PriceGold), true);
            if (text_PriceGold) text_PriceGold->SetText(Grouped(info.price));
        } else if (info.priceType == PriceType::Ads) {
            Show(ObjectOf(btn_PriceAds), true);
        }
        // Returning here keeps an item on offer from also getting the equipped or available frame.
        Show(bg_Unavailable.get(), true);
        return;
    }
    if (IsEquipped(info.id))
        Show(bg_Select.get(), true);
    else if (owned || info.getType == GET_DEFAULT)
        Show(bg_Available.get(), true);
    else
        Show(bg_Unavailable.get(), true);
}

// Equipping an item also changes the frame of the one equipped before, so inside the popup the
// whole page is redrawn, not just this cell.
void InventoryItem::RefreshPage() {
    if (auto* popup = Owner()->GetComponentInParent<UIInventoryPopup>())
        popup->Refresh(Kind());
    else
        Draw();
}

// Static, with kind and id passed in, so a reward can be granted without a living cell.
void InventoryItem::Grant(ItemType kind, int id) {
    auto* user = UserDataManager::instance();
    // Read before the grant, because the grant itself equips the item; read afterwards, the ids
    // would match and ApplyEquipped would be skipped.
    const int equipped = kind == ItemType::Ch ? user->EquipChId() : user->EquipPunchId();
    user->GrantItem(kind, id);
    if (equipped != id) ApplyEquipped(kind);
}

// Without a current stage or a player there is nothing to update, and the saved choice simply
// stands.
void InventoryItem::ApplyEquipped(ItemType kind) {
    if (kind == ItemType::Ch) {
        if (auto* stage = StageManager::instance()->CurrentStage()) stage->SetStagePlayer();
    } else if (auto* player = GameAbove::Get()->GetPlayer()) {
        player->SetPunch();
    }
}

void InventoryItem::Grant() {
    Grant(Kind(), Record().id);
    RefreshPage();
}

void InventoryItem::SetDebugMode() {
    Grant();
}

void InventoryItem::Select_OnClick() {
    if (GameAbove::Get()->DebugMode()) {
        SetDebugMode();
        return;
    }
    const InventoryRecord info = Record();
    if (IsEquipped(info.id)) return;
    // Items owned from the start may be equipped even when the saved data does not list them as
    // owned.
    if (!IsHave(info.id) && info.getType != GET_DEFAULT) return;
    UserDataManager::instance()->EquipItem(Kind(), info.id);
    ApplyEquipped(Kind());
    RefreshPage();
}

void InventoryItem::BuyGold_OnClick() {
    if (GameAbove::Get()->DebugMode()) {
        SetDebugMode();
        return;
    }
    const InventoryRecord info = Record();
    if (info.getType == GET_REWARD && !IsEarned(info.id)) return;
    // Nothing is charged for an item the player already has.
    if (IsHave(info.id) || info.getType == GET_DEFAULT) {
        if (Kind() == ItemType::Punch) RefreshPage();
        return;
    }
    auto* user = UserDataManager::instance();
    // Checked before Purchase so that a shortage gets its own popup; gold exactly equal to the
    // price is enough.
    if (user->Gold() < info.price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    const int equipped = Kind() == ItemType::Ch ? user->EquipChId() : user->EquipPunchId();
    // A refused purchase ends here, with no event logged and no redraw.
    if (!user->Purchase(Kind() == ItemType::Ch ? Goods::Ch : Goods::Punch, info.id, info.price)) return;
    Analytics::LogEvent("BuyItem", {{Kind() == ItemType::Ch ? "Character" : "Punch", std::to_string(info.id)}});
    if (equipped != info.id) ApplyEquipped(Kind());
    RefreshPage();
}

void InventoryItem::BuyAds_OnClick() {
    if (GameAbove::Get()->DebugMode()) {
        SetDebugMode();
        return;
    }
    const InventoryRecord info = Record();
    if (IsHave(info.id)) {
        if (Kind() == ItemType::Punch) RefreshPage();
        return;
    }
    if (info.getType == GET_REWARD && !IsEarned(info.id)) return;
    eng::Ref<InventoryItem> self(this);
    // Kind and id are copied for the callback, which may run when the cell can no longer be asked
    // for them.
    const ItemType kind = Kind();
    const int id = info.id;
    const AdsType ad = kind == ItemType::Ch ? AdsType::RvCharacterGet : AdsType::RvPunchGet;
    AdsManager::instance()->ShowRewardAd(ad, [self, kind, id](int result) {
        eng::Log::Info("BuyAds_OnClick ShowRewardAd result : {}", result);
        if (result != 1) return;
        // A reward watched to its end is kept even if the cell went away meanwhile.
        if (auto* item = self.get())
            item->Grant();
        else
            Grant(kind, id);
    });
}
