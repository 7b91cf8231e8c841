/*
 * Shows the pictures of the cleared group and the one after it, then leads the player on. Init
 * reads the current run for both pictures; Mode_OnClick leaves for the lobby, while Close_OnClick
 * goes on playing unless the mode has no further stage.
 */
#include "game/ui/UIGroupClearPopup.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/TableManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIShow.h"

void UIGroupClearPopup::Describe(eng::Fields& f) {
    f("image_Current", image_Current);
    f("image_Next", image_Next);
    f.Handler("Mode_OnClick", [this](int) { Mode_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIGroupClearPopup::Init() {
    auto* stages = StageManager::instance();
    auto* tables = TableManager::instance();
    const std::string current = tables->GetGroupBg(stages->Run().CurrentModeNo, stages->Run().CurrentGroupNo);
    std::string next = tables->GetGroupBg(stages->Run().CurrentModeNo, stages->Run().CurrentGroupNo + 1);
    if (!current.empty()) UIShow::Sprite(image_Current.get(), fmt::format("Image/GroupUIBG/{}", current));
    // An empty name means the mode has no next group.
    if (next.empty()) next = COMING_SOON;
    UIShow::Sprite(image_Next.get(), fmt::format("Image/GroupUIBG/{}", next));
}

void UIGroupClearPopup::Mode_OnClick() {
    auto* ui = UIManager::instance();
    // The request is stored before leaving play, so that the lobby finds it when it is next shown.
    if (auto* lobby = ui->UiLobby()) lobby->SetGotoMode(StageManager::instance()->Run().CurrentModeNo);
    if (auto* play = ui->UiPlay()) play->OnPlayExit();
}

void UIGroupClearPopup::Close_OnClick() {
    auto* stages = StageManager::instance();
    auto* play = UIManager::instance()->UiPlay();
    // In a mode of 50 stages, closing after stage 50 leaves play, while after stage 49 the popup
    // hides and play continues.
    if (stages->Run().CurrentStageNo >= TableManager::instance()->GetModeStageCount(stages->Run().CurrentModeNo)) {
        if (play) play->OnPlayExit();
        return;
    }
    if (play) play->StartClearGroupPopup();
    Owner()->SetActive(false);
}
