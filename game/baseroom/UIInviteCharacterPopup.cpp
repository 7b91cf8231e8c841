/*
 * Presents one visitor and settles whether it stays. Init() must run for each opening, as it
 * stores the visitor and the way the room was entered, which the two buttons rely on. A watched
 * advertisement stores the visitor with its gold and lets it join the room; closing turns it away.
 */
#include "game/baseroom/UIInviteCharacterPopup.h"

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"

void UIInviteCharacterPopup::Describe(eng::Fields& f) {
    f("descriptions", descriptions);
    f("inviteCharacter", inviteCharacter);
    f("rewardGold", rewardGold);
    f.Handler("InviteCharacter_OnClick", [this](int) { InviteCharacter_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
    f.Handler("EndEvent", [this](int v) { EndEvent(v); });
}

void UIInviteCharacterPopup::Init(int mode, int visitorId) {
    isAddVisitorGet = false;
    prevMode = mode;
    const auto* info = TableManager::instance()->GetVisitorInfo(visitorId);
    visitorInfo = info ? *info : TableVisitorInfo{};
    if (auto* image = inviteCharacter.get()) {
        auto* res = eng::Resources::Current();
        std::shared_ptr<eng::Sprite> picture =
            info && res ? res->Load<eng::Sprite>("Image/Visitor/" + info->image, true) : nullptr;
        image->SetSprite(picture);
        image->SetEnabled(picture != nullptr);
    }
    if (auto* label = rewardGold.get()) label->text = std::to_string(visitorInfo.rewardGold);
    for (auto& d : descriptions)
        if (auto* o = d.get()) o->SetActive(false);
    if (descriptions.empty()) return;
    // The counter outlives each opening, so three lines show as 0, 1, 2, 0. This check keeps it in
    // range should the list have become shorter.
    if (descriptionNo >= static_cast<int>(descriptions.size())) descriptionNo = 0;
    if (auto* o = descriptions[static_cast<size_t>(descriptionNo)].get()) o->SetActive(true);
    if (++descriptionNo >= static_cast<int>(descriptions.size())) descriptionNo = 0;
}

void UIInviteCharacterPopup::InviteCharacter_OnClick() {
    if (isAddVisitorGet) return;
    isAddVisitorGet = true;
    eng::Ref<UIInviteCharacterPopup> self(this);
    // The callback works on its own copy, so the visitor paid for is the one shown at the click,
    // even if Init() has since set another or the popup has gone.
    const TableVisitorInfo visitor = visitorInfo;
    AdsManager::instance()->ShowRewardAd(AdsType::RvInviteCharacterPopup, [self, visitor](int result) {
        UIInviteCharacterPopup* popup = self.get();
        if (result != 1) {
            if (popup) popup->isAddVisitorGet = false;
            return;
        }
        // The visitor and its gold are stored as one: a visitor never pays twice.
        UserDataManager::instance()->WelcomeVisitor(visitor.id, visitor.rewardGold);
        if (auto* room = BaseRoomManager::instance()->BaseRoomObject()) room->JoinVisitor(visitor.id, true);
        if (popup) popup->Owner()->SetActive(false);
    });
}

void UIInviteCharacterPopup::Close_OnClick() {
    // The false tells the room that this visitor was not invited.
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject()) room->JoinVisitor(visitorInfo.id, false);
    Owner()->SetActive(false);
    // Mode 1 means the player came from the lobby just for this visitor, so refusing it also
    // leaves the room; otherwise the player stays.
    if (prevMode == 1) BaseRoomManager::instance()->Exit();
}
