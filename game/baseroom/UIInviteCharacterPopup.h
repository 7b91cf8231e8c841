#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/data/TableRecords.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

/// Asks the player to welcome an arriving visitor for a rewarded
/// advertisement (and the visitor's gold), or to send it away.
class UIInviteCharacterPopup : public eng::Component {
    RH_COMPONENT(UIInviteCharacterPopup)
public:
    void Describe(eng::Fields& f) override;
    void Init(int prevMode, int visitorId);
    void InviteCharacter_OnClick();
    void Close_OnClick();
    void EndEvent(int) {}

    int VisitorId() const { return visitorInfo.id; }
    int DescriptionNo() const { return descriptionNo; }

private:
    /// The pitch lines, one shown per opening, taking turns
    std::vector<eng::Ref<eng::SceneObject>> descriptions;
    /// The visitor's picture, from "Image/Visitor/" (hidden when it does not load)
    eng::Ref<eng::Image> inviteCharacter;
    eng::Ref<eng::Text> rewardGold;  ///< the label with the gold the visitor brings
    int descriptionNo = 0;
    int prevMode = 0;
    bool isAddVisitorGet = false;
    TableVisitorInfo visitorInfo;
};
