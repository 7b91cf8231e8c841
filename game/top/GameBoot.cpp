#include "game/top/GameBoot.h"

#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "game/data/UserDataManager.h"
#include "game/services/Analytics.h"
#include "game/stage/StageManager.h"
#include "game/top/GameComponents.h"
#include "game/ui/UIManager.h"

void LinkUserData(UserDataLinks& links) {
    if (!links.currentStageNo)
        links.currentStageNo = [] {
            auto* stages = StageManager::instance();
            return stages ? stages->Run().CurrentStageNo : 0;
        };
    if (!links.modeUnLockClearStageNo)
        links.modeUnLockClearStageNo = [] {
            auto* stages = StageManager::instance();
            return stages ? stages->ModeUnLockClearStageNo() : std::vector<int>{};
        };
    if (!links.modeFreeUnLockClearStageNo)
        links.modeFreeUnLockClearStageNo = [] {
            auto* stages = StageManager::instance();
            return stages ? stages->ModeFreeUnLockClearStageNo() : std::vector<int>{};
        };
    if (!links.rewardMeterLength)
        links.rewardMeterLength = [] {
            auto* stages = StageManager::instance();
            return stages ? stages->ShowStepClearRewardPopup() : 0;
        };
    if (!links.analyticsEvent)
        links.analyticsEvent = [](const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& params) {
            Analytics::LogEvent(name, Analytics::Params(params.begin(), params.end()));
        };
}

eng::SceneObject* BootGame(eng::Engine&) {
    RegisterGameComponents();
    auto* root = eng::Instantiate("Scene/Game");
    if (!root) {
        eng::Log::Error("BootGame: the game scene \"Scene/Game\" could not be placed");
        return root;
    }
    // The managers load from their first frame on, so the save store's links are in place before then.
    if (auto* user = UserDataManager::instance()) LinkUserData(user->links);
    return root;
}

bool StartupFailed() {
    auto* ui = UIManager::m_Instance.get();
    return UIManager::startupFailed || (ui && !ui->StartupError().empty());
}
