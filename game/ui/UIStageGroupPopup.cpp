/*
 * Lists the groups of one mode as rows and passes a chosen stage on to the stage manager and the
 * lobby. Open sets the mode, writes the header texts, then refreshes the rows it still holds or
 * builds new ones; both paths number the groups from 1. item_Groups mirrors the rows under
 * tr_content, and OnDisable empties both.
 */
#include "game/ui/UIStageGroupPopup.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/Item_Group.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShow.h"
#include "game/ui/UIStageMode.h"

void UIStageGroupPopup::Describe(eng::Fields& f) {
    f("text_Title", text_Title);
    f("text_StageCount", text_StageCount);
    f("text_StarCount", text_StarCount);
    f("tr_content", tr_content);
    f("item_Group", item_Group);
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIStageGroupPopup::Open(int mode) {
    // Rows belong to the mode they were built for, so a change of mode drops them and forces a
    // rebuild below.
    if (mode != stageMode) item_Groups.clear();
    stageMode = mode;
    auto* user = UserDataManager::instance();
    auto* lobby = UIManager::instance()->UiLobby();
    const UIStageMode* view = lobby ? lobby->UiStageMode() : nullptr;
    // The title is the one UIStageMode recorded last, so the card's title must be recorded before
    // Open runs. Without a lobby or mode view it is blank.
    UIShow::Text(text_Title.get(), view ? view->ModeTitle() : std::string());
    UIShow::Text(text_StageCount.get(), fmt::format("{}/{}", user->GetModeLastClearStageNo(mode),
                                                    TableManager::instance()->GetModeStageCount(mode)));
    UIShow::Text(text_StarCount.get(), std::to_string(user->GetModeAllRate(mode)));
    // References to rows that no longer exist are removed, because RefreshStageList dereferences
    // every entry unchecked.
    std::erase_if(item_Groups, [](const eng::Ref<Item_Group>& r) { return !r; });
    if (!item_Groups.empty())
        RefreshStageList();
    else
        SetStageList();
}

void UIStageGroupPopup::SetStageList() {
    eng::SceneObject* parent = tr_content ? tr_content->Owner() : nullptr;
    // This also removes children that item_Groups does not know, such as the rows of a previous
    // mode that Open has just dropped from it.
    UIShow::DestroyChildren(parent);
    item_Groups.clear();
    const size_t groups = TableManager::instance()->GetModeGroups(stageMode).size();
    for (size_t p = 1; p <= groups; ++p) {
        auto* row = UIShow::ListItem<Item_Group>(item_Group.get(), parent);
        // The first failure ends the build, so a missing template is reported once and not for
        // every group. Rows already made stay.
        if (!row) {
            eng::Log::Error("UIStageGroupPopup: no group row to build");
            return;
        }
        // The owner is set before SetInfo, so the row can already reach its popup while it fills
        // itself in.
        row->owner = this;
        row->SetInfo(static_cast<int>(p));
        item_Groups.push_back(row);
    }
}

void UIStageGroupPopup::RefreshStageList() {
    for (size_t p = 0; p < item_Groups.size(); ++p) item_Groups[p]->SetInfo(static_cast<int>(p) + 1);
}

void UIStageGroupPopup::SelectStage(int stageNo) {
    auto* stages = StageManager::instance();
    stages->SetStageNo(stageNo);
    // A non-zero mode left with the lobby makes UIStageMode::SetModeInfo reopen the stage list the
    // next time it runs.
    if (auto* lobby = UIManager::instance()->UiLobby()) lobby->SetGotoMode(stages->Run().CurrentModeNo);
    Owner()->SetActive(false);
}

void UIStageGroupPopup::Close_OnClick() {
    // Unlike SelectStage, this does not deactivate the popup itself; it only has the lobby run
    // Init.
    if (auto* lobby = UIManager::instance()->UiLobby()) lobby->Init();
}

void UIStageGroupPopup::OnDisable() {
    // SelectStage gets here too, through its SetActive(false), so the next Open finds no rows and
    // builds them anew.
    UIShow::DestroyChildren(tr_content ? tr_content->Owner() : nullptr);
    item_Groups.clear();
}
