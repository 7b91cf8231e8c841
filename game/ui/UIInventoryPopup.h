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

    /// the scrolling list the page's cells go in; back at the top on every page change
    eng::Ref<eng::Transform> tr_content;
    eng::Asset<eng::Template> item_Ch;     ///< the template of a character's cell
    eng::Asset<eng::Template> item_Punch;  ///< the template of a punch's cell
    eng::Ref<eng::Button> btn_TabCh;       ///< the characters tab; its colour says which page is open
    eng::Ref<eng::Button> btn_TabPunch;    ///< the punches tab; its colour says which page is open
    /// the characters tab's "new" badge (shown while a new character waits on the other page)
    eng::Ref<eng::SceneObject> notiCh;
    /// the punches tab's "new" badge (shown while a new punch waits on the other page)
    eng::Ref<eng::SceneObject> notiPunch;
    std::vector<eng::Ref<Item_Character>> item_Characters;
    std::vector<eng::Ref<Item_Punch>> item_Hammers;
    ItemType itemType = ItemType::Ch;
};
