#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class Item_BaseMainObject;
class Item_BaseSubObject;
class UIInviteCharacterPopup;

/// The room screen: exit and next-stage buttons, a price badge over every
/// main object the player has not bought, up to three sub-object offers, and the invite popup.
class UIBaseRoom : public eng::Component {
    RH_COMPONENT(UIBaseRoom)
public:
    void Describe(eng::Fields& f) override;

    void Init();
    void OpenInvitePopup(int prevMode, int visitorId);
    /// Gives a slot the next offer nobody shows, or hides it when none is left.
    void RefreshSubObjectItem(Item_BaseSubObject* slot);
    void BaseRoomExit_OnClick();
    void NextLevel_OnClick();

    const std::vector<eng::Ref<Item_BaseMainObject>>& MainBadges() const { return item_baseMainObjects; }
    const std::vector<eng::Ref<Item_BaseSubObject>>& SubSlots() const { return item_baseSubObjects; }
    UIInviteCharacterPopup* InvitePopup() const { return uiInviteCharacterPopup.get(); }

    static constexpr const char* BADGE_TEMPLATE = "Prefab/UI/Item_BaseObjectBuy";
    static constexpr float SUB_ITEM_WAIT = 0.5f;

private:
    void ShowSubObjectPanel();
    eng::Routine OnGetSubItem(int subItemId);

    /// Where the main objects' badges are made, one per buyable main object
    eng::Ref<eng::Transform> mainObjectTransform;
    /// The sub objects' slots; as many show as sub objects can be bought now
    std::vector<eng::Ref<Item_BaseSubObject>> item_baseSubObjects;
    eng::Ref<UIInviteCharacterPopup> uiInviteCharacterPopup;  ///< the popup that invites a waiting visitor
    eng::Ref<eng::SceneObject> subObjectPanel;                ///< the slots' panel, hidden once nothing is offered
    std::vector<eng::Ref<Item_BaseMainObject>> item_baseMainObjects;
    eng::RoutineHandle subItemRoutine;
};
