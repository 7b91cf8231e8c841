#pragma once
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

/// What a cell shows and sells, the same for a character and a punch.
struct InventoryRecord {
    int id = 0;
    std::string image;
    int getType = 0;
    PriceType priceType = PriceType::None;
    int price = 0;
};

/// One cell of the inventory: a character or a punch with its state (owned,
/// earned, hidden, on sale, equipped, newly earned) and the taps that equip or
/// buy it. A successful buy equips the item at once.
class InventoryItem : public eng::Component {
public:
    ~InventoryItem() override = default;

    /// Draws the cell again from the saved progress.
    void Refresh();
    void Select_OnClick();
    void BuyGold_OnClick();
    void BuyAds_OnClick();
    /// Debug mode: gives and equips the item without gold, advertisement or event.
    void SetDebugMode();

    /// getType: 1 owned from the start, 2 earned on the reward track first, 3 on sale at once.
    static constexpr int GET_DEFAULT = 1, GET_REWARD = 2, GET_SHOP = 3;

protected:
    virtual ItemType Kind() const = 0;
    virtual InventoryRecord Record() const = 0;

    void DescribeCell(eng::Fields& f, const char* imageName, const char* bgName);
    void Draw();

private:
    bool IsHave(int id) const;
    bool IsEarned(int id) const;
    bool IsEquipped(int id) const;
    bool InNotiList(int id) const;
    void Grant();
    void RefreshPage();
    /// Owned, out of the earned list, and equipped (put to use at once) if it was not.
    static void Grant(ItemType kind, int id);
    /// The stage's character or the player's punch follows what is equipped.
    static void ApplyEquipped(ItemType kind);

    eng::Ref<eng::Image> image, imageBg;
    eng::Ref<eng::Button> btn_PriceGold, btn_PriceAds;
    eng::Ref<eng::Text> text_PriceGold;
    eng::Ref<eng::SceneObject> bg_Select, bg_Available, bg_Unavailable, noti;
    eng::Ref<eng::SceneObject> rewardHint;  ///< optional: tells that a hidden item comes from the reward meter
};
