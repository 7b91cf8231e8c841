/*
 * Runs the room screen: it matches price badges and offer slots to what the player can still buy,
 * and sends the exit buttons on to BaseRoomManager. Init() rebuilds that state on each opening and
 * reuses badges made earlier. From then on LateUpdate() keeps the visible badges over their
 * objects and apart from each other, and a sold slot comes back through RefreshSubObjectItem() for
 * its next offer.
 */
#include "game/baseroom/UIBaseRoom.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/baseroom/Item_BaseMainObject.h"
#include "game/baseroom/Item_BaseSubObject.h"
#include "game/baseroom/UIInviteCharacterPopup.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"

void UIBaseRoom::Describe(eng::Fields& f) {
    f("badgeGap", badgeGap);
    f("mainObjectTransform", mainObjectTransform);
    f("item_baseSubObjects", item_baseSubObjects);
    f("uiInviteCharacterPopup", uiInviteCharacterPopup);
    f("subObjectPanel", subObjectPanel);
    f.Handler("BaseRoomExit_OnClick", [this](int) { BaseRoomExit_OnClick(); });
    f.Handler("NextLevel_OnClick", [this](int) { NextLevel_OnClick(); });
}

// Safe to repeat on the same screen: all badges are hidden first, then the first ones are bound
// again in table order, so a badge may stand for a different object than before. New ones are made
// only where the list is too short or a reference has gone empty.
void UIBaseRoom::Init() {
    auto* manager = BaseRoomManager::instance();
    for (auto& badge : item_baseMainObjects)
        if (auto* b = badge.get()) b->Owner()->SetActive(false);
    const std::vector<int> mains = manager->GetBuyableMainObjectList();
    for (size_t i = 0; i < mains.size(); ++i) {
        if (i >= item_baseMainObjects.size() || !item_baseMainObjects[i]) {
            eng::SceneObject* made =
                eng::Instantiate(BADGE_TEMPLATE, mainObjectTransform ? mainObjectTransform->Owner() : Owner());
            auto* badge = made ? made->GetComponent<Item_BaseMainObject>() : nullptr;
            // A template without the badge component would fail the same way for each remaining
            // object, so the loop ends here and the stray instance is hidden.
            if (!badge) {
                eng::Log::Error("UIBaseRoom: {} has no Item_BaseMainObject", BADGE_TEMPLATE);
                if (made) made->SetActive(false);
                break;
            }
            if (i < item_baseMainObjects.size())
                item_baseMainObjects[i] = badge;
            else
                item_baseMainObjects.emplace_back(badge);
        }
        Item_BaseMainObject* badge = item_baseMainObjects[i].get();
        badge->Setting(mains[i]);
        badge->Owner()->SetActive(true);
    }
    const std::vector<int> subs = manager->GetBuyableSubObjectList();
    for (size_t i = 0; i < item_baseSubObjects.size(); ++i) {
        auto* slot = item_baseSubObjects[i].get();
        if (!slot) continue;
        const bool offered = i < subs.size();
        slot->Owner()->SetActive(offered);
        if (offered) slot->Setting(subs[i]);
    }
    ShowSubObjectPanel();
    if (auto* popup = uiInviteCharacterPopup.get()) popup->Owner()->SetActive(false);
    // Reopening the screen within the wait would otherwise leave the earlier routine running and
    // play the effect twice. An index of 0 means there is no sub object to show.
    StopRoutine(subItemRoutine);
    if (manager->GetSubItem() != 0) subItemRoutine = StartRoutine(OnGetSubItem(manager->GetSubItem()));
}

eng::Routine UIBaseRoom::OnGetSubItem(int subItemId) {
    co_await eng::WaitSeconds(SUB_ITEM_WAIT);
    // The room is looked up after the wait, not before it, since it may have gone in the meantime.
    if (auto* room = BaseRoomManager::instance()->BaseRoomObject())
        room->GenerateItemEffect(BaseItemType::Sub, subItemId - 1);
}

// Places the badges afresh, then pushes overlapping ones apart on copies of their positions and
// writes the results back at the end. Since Place() starts again from the object's own point, the
// pushes do not add up from frame to frame.
void UIBaseRoom::LateUpdate() {
    struct Placed {
        eng::Transform* t;
        glm::vec2 at, half;
    };
    std::vector<Placed> shown;
    const float scale = UIManager::instance()->Canvas() ? UIManager::instance()->Canvas()->scaleFactor() : 1.0f;
    for (auto& ref : item_baseMainObjects) {
        Item_BaseMainObject* badge = ref.get();
        if (!badge || !badge->Owner()->ActiveInHierarchy()) continue;
        badge->Place();
        auto* rt = badge->Owner()->GetComponent<eng::RectTransform>();
        const glm::vec2 half = rt ? glm::vec2(rt->rect().width, rt->rect().height) * 0.5f * scale : glm::vec2(0);
        shown.push_back({badge->GetTransform(), glm::vec2(badge->GetTransform()->Position()), half});
    }
    const float gap = badgeGap * scale;
    // Parting one pair can push a badge into a third, so the pairs are gone over again; the fixed
    // number of passes bounds the work, and a dense crowd may still overlap a little.
    for (int pass = 0; pass < 4; ++pass)
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                Placed& a = shown[i];
                Placed& b = shown[j];
                // Negative on both axes means the two overlap or are closer than the gap. With
                // half heights of 30, a gap of 10 and centres at y 100 and 80, apart.y is 20 - 70
                // = -50, so they move to 125 and 55, exactly 70 apart. Only y changes, which keeps
                // the side margin set by Place().
                const glm::vec2 apart = glm::abs(a.at - b.at) - (a.half + b.half + glm::vec2(gap));
                if (apart.x >= 0 || apart.y >= 0) continue;
                // The higher one goes up and the lower one down, half the overlap each.
                Placed& high = a.at.y >= b.at.y ? a : b;
                Placed& low = &high == &a ? b : a;
                high.at.y -= apart.y * 0.5f;
                low.at.y += apart.y * 0.5f;
            }
    for (const Placed& p : shown) p.t->SetPosition(glm::vec3(p.at, 0));
}

// Has to come after Init(), which hides this popup.
void UIBaseRoom::OpenInvitePopup(int prevMode, int visitorId) {
    auto* popup = uiInviteCharacterPopup.get();
    if (!popup) {
        eng::Log::Error("UIBaseRoom: no invite popup");
        return;
    }
    popup->Owner()->SetActive(true);
    popup->Init(prevMode, visitorId);
}

void UIBaseRoom::RefreshSubObjectItem(Item_BaseSubObject* slot) {
    if (!slot) return;
    // The bought object must already be owned here. If slots show 1, 2 and 3 and 2 is sold, the
    // list is 1, 3, 4; taking out what the slots hold leaves 4 for this one. Before the purchase
    // the list would be 1, 2, 3, nothing would be left and the slot would hide.
    std::vector<int> left = BaseRoomManager::instance()->GetBuyableSubObjectList();
    for (auto& s : item_baseSubObjects)
        if (auto* other = s.get()) std::erase(left, other->CurItemIndex());
    if (left.empty())
        slot->Owner()->SetActive(false);
    else
        slot->Setting(left.front());
    ShowSubObjectPanel();
}

void UIBaseRoom::ShowSubObjectPanel() {
    auto* panel = subObjectPanel.get();
    if (!panel) return;
    bool any = false;
    // Asks for each slot's own switch, not its state in the hierarchy: slots under a hidden panel
    // would all count as inactive there, and the panel could never come back.
    for (auto& s : item_baseSubObjects)
        if (auto* slot = s.get()) any = any || slot->Owner()->ActiveSelf();
    panel->SetActive(any);
}

void UIBaseRoom::BaseRoomExit_OnClick() {
    BaseRoomManager::instance()->Exit();
}

void UIBaseRoom::NextLevel_OnClick() {
    auto* user = UserDataManager::instance();
    int mode = user->GetLastPlayMode();
    const bool cleared = user->GetModeLastClearStageNo(mode) >= TableManager::instance()->GetModeStageCount(mode);
    const auto& unlockAt = StageManager::instance()->Tuning().modeUnLockClearStageNo;
    // Moves on to the following mode only when the last played one is finished, the tuning list
    // reaches that far and the mode is unlocked. With all of mode 1 cleared and mode 2 unlocked,
    // play goes on in mode 2; otherwise the mode stays as it is.
    if (cleared && static_cast<int>(unlockAt.size()) >= mode + 1 && user->GetUnLockMode(mode + 1) == 1) ++mode;
    BaseRoomManager::instance()->Exit_NextLevel(mode);
}
