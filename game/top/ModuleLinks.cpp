#include "game/top/ModuleLinks.h"

#include "game/actors/GameHost.h"
#include "game/actors/HealthBars.h"
#include "game/actors/StageHost.h"
#include "game/actors/SteerInput.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/PlayView.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageScreens.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"

namespace {
// The play screen lives under the UI root, which may have none yet.
UIPlay* PlayScreen() {
    auto* ui = UIManager::instance();
    return ui ? ui->UiPlay() : nullptr;
}
}  // namespace

void LinkGameModules() {
    GameHost::ProvideBy([]() -> GameHost* { return GameManager::instance(); });
    BaseRoomDoor::ProvideBy([]() -> BaseRoomDoor* { return BaseRoomManager::instance(); });
    StageHost::ProvideBy([]() -> StageHost* { return StageManager::instance(); });
    HealthBars::ProvideBy([]() -> HealthBars* { return UIManager::instance(); });
    StageScreens::ProvideBy([]() -> StageScreens* { return UIManager::instance(); });
    SteerInput::ProvideBy([]() -> SteerInput* { return PlayScreen(); });
    PlayView::ProvideBy([]() -> PlayView* { return PlayScreen(); });
    AdsManager::onError = [](ErrorType type) { UIManager::instance()->SetErrorPopup(type); };
    AdsManager::grantWithoutAd = [] { return GameManager::instance()->IsDebugMode && !UIManager::instance()->IsAdsOn; };
}
