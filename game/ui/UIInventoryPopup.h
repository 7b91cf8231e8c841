#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

namespace eng {
class Button;
class Image;
class Transform;
}  // namespace eng
class Item_Character;
class Item_Punch;

/// The lobby's inventory: a characters page and a punches page, switched by
/// two tabs, each a scrolled list of cells built from its table.
class UIInventoryPopup : public eng::Component {
    RH_COMPONENT(UIInventoryPopup)
public:
    void Describe(eng::Fields& f) override;

    /// Shows a page; the lobby makes the popup visible first.
    void Open(ItemType type);
    void SetItem_Ch();
    void SetItem_Hammer();
    void RefeshCh();
    void RefeshPunch();
    /// Redraws the page of that kind if it is the one shown.
    void Refresh(ItemType type);
    void TabCh_OnClick();
    void TabPunch_OnClick();
    void Close_OnClick();

    ItemType Page() const { return itemType; }
    const std::vector<eng::Ref<Item_Character>>& Characters() const { return item_Characters; }
    const std::vector<eng::Ref<Item_Punch>>& Hammers() const { return item_Hammers; }

    /// Opens the popup under the lobby on a page (the lobby's tabs, and the start screen).
    static bool OpenFromLobby(ItemType type);
    /// The popup under the lobby, shown or not; nullptr when the lobby has none.
    static UIInventoryPopup* FindInLobby();

private:
    void ClearContent();
    void ColourTabs(bool chSelected);

    eng::Ref<eng::Transform> tr_content;
    eng::Asset<eng::Template> item_Ch, item_Punch;
    eng::Ref<eng::Button> btn_TabCh, btn_TabPunch;
    eng::Ref<eng::SceneObject> notiCh, notiPunch;
    std::vector<eng::Ref<Item_Character>> item_Characters;
    std::vector<eng::Ref<Item_Punch>> item_Hammers;
    ItemType itemType = ItemType::Ch;
};
