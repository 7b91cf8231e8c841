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

    /// The fields every cell shares; the picture and its silhouette each kind names itself.
    void DescribeCell(eng::Fields& f);
    void Draw();

    /// the item's picture, shown once it is owned, earned or on sale
    eng::Ref<eng::Image> picture;
    eng::Ref<eng::Image> silhouette;  ///< the same picture darkened: the silhouette of an item not yet shown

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

    /// the buy-with-gold button, shown while the item is on sale for gold
    eng::Ref<eng::Button> btn_PriceGold;
    /// the buy-with-an-advertisement button, shown while the item is on sale for one
    eng::Ref<eng::Button> btn_PriceAds;
    eng::Ref<eng::Text> text_PriceGold;       ///< the gold price on its button, grouped by thousands
    eng::Ref<eng::SceneObject> bg_Select;     ///< the frame of the equipped item
    eng::Ref<eng::SceneObject> bg_Available;  ///< the frame of an owned item that is not equipped
    /// the frame of an item not owned (on sale, earned but unbought, or hidden)
    eng::Ref<eng::SceneObject> bg_Unavailable;
    eng::Ref<eng::SceneObject> noti;        ///< the "new" badge of an item newly earned on the reward track
    eng::Ref<eng::SceneObject> rewardHint;  ///< optional: tells that a hidden item comes from the reward meter
};
