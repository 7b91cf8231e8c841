#include "game/top/ModuleLinks.h"

#include "game/actors/GameAbove.h"
#include "game/actors/HealthBarsAbove.h"
#include "game/actors/StageAbove.h"
#include "game/actors/SteerAbove.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/services/AdsAbove.h"
#include "game/stage/PlayViewAbove.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageScreensAbove.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"

namespace {
// The play screen lives under the UI root, which may have none yet.
UIPlay* PlayScreen() {
    auto* ui = UIManager::instance();
    return ui ? ui->UiPlay() : nullptr;
}

// The advertisement door's questions have two answerers, the UI root and the game manager.
class AdsLink final : public AdsAbove {
public:
    void ShowAdError(ErrorType type) override {
        if (auto* ui = UIManager::instance()) ui->SetErrorPopup(type);
    }
    bool GrantWithoutAd() const override {
        auto* gm = GameManager::instance();
        auto* ui = UIManager::instance();
        return gm && ui && gm->IsDebugMode && !ui->IsAdsOn;
    }
};
}  // namespace

void LinkGameModules() {
    GameAbove::ProvideBy([]() -> GameAbove* { return GameManager::instance(); });
    BaseRoomAbove::ProvideBy([]() -> BaseRoomAbove* { return BaseRoomManager::instance(); });
    StageAbove::ProvideBy([]() -> StageAbove* { return StageManager::instance(); });
    HealthBarsAbove::ProvideBy([]() -> HealthBarsAbove* { return UIManager::instance(); });
    StageScreensAbove::ProvideBy([]() -> StageScreensAbove* { return UIManager::instance(); });
    SteerAbove::ProvideBy([]() -> SteerAbove* { return PlayScreen(); });
    PlayViewAbove::ProvideBy([]() -> PlayViewAbove* { return PlayScreen(); });
    AdsAbove::ProvideBy([]() -> AdsAbove* {
        static AdsLink link;
        return &link;
    });
}
