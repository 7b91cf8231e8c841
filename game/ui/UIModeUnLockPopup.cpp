/*
 * Trades a rewarded advertisement for the next mode. A completed reward saves the unlock and
 * leaves for the lobby with that mode chosen, while closing the popup carries on with the clear
 * sequence.
 */
#include "game/ui/UIModeUnLockPopup.h"

#include <string>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/stage/StageManager.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"

void UIModeUnLockPopup::Describe(eng::Fields& f) {
    f.Handler("PlayUnLockMode_OnClick", [this](int) { PlayUnLockMode_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIModeUnLockPopup::PlayUnLockMode_OnClick() {
    // The callback captures nothing and fetches the managers itself, so it does not depend on this
    // popup still existing.
    AdsManager::instance()->ShowRewardAd(AdsType::RvUnLockGameModePopup, [](int result) {
        eng::Log::Info("PlayUnLockMode_OnClick ShowRewardAd result : {}", result);
        // Any result but 1 saves nothing and leaves the player where they are.
        if (result != 1) return;
        // One number serves the event, the save and the lobby: from mode 1 it is 2.
        const int mode = StageManager::instance()->Run().CurrentModeNo + 1;
        Analytics::LogEvent("UnLockMode", {{"ModeNo", std::to_string(mode)}});
        UserDataManager::instance()->SaveUnLockMode(mode);
        auto* ui = UIManager::instance();
        UIPlay* play = ui->UiPlay();
        if (auto* lobby = ui->UiLobby()) lobby->SetGotoPlayMode(mode);
        if (play) play->OnPlayExit();
    });
}

void UIModeUnLockPopup::Close_OnClick() {
    if (auto* play = UIManager::instance()->UiPlay()) play->StartClearGroupPopup();
    Owner()->SetActive(false);
}
