/*
 * Joins the lower modules to the classes above them, so that lower code can ask through an
 * interface without including its implementer. LinkGameModules registers one provider function per
 * interface: some give a manager or a part of the UI directly, while AdsAbove and SaveDataAbove
 * get small link objects that pass the questions on. The links hold no state of their own, so
 * their answers follow the managers as they are at that moment.
 */
#include "game/top/ModuleLinks.h"

#include "game/actors/GameAbove.h"
#include "game/actors/HealthBarsAbove.h"
#include "game/actors/StageAbove.h"
#include "game/actors/SteerAbove.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/SaveDataAbove.h"
#include "game/services/AdsAbove.h"
#include "game/services/Analytics.h"
#include "game/stage/PlayViewAbove.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageScreensAbove.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UITextManager.h"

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
    // Both answerers must exist, otherwise the answer is false and the advertisement is still
    // required. Debug mode alone is not enough: the advertisement toggle must be off as well.
    bool GrantWithoutAd() const override {
        auto* gm = GameManager::instance();
        auto* ui = UIManager::instance();
        return gm && ui && gm->IsDebugMode && !ui->IsAdsOn();
    }
};

// The save store's questions go to the stage manager, the UI root and analytics, where
// they exist: the store also runs alone (tools, tests) and must create none of them.
class SaveDataLink final : public SaveDataAbove {
public:
    void RefreshGold() override {
        if (auto* text = TextFields()) text->RefreshGold();
    }
    // The four questions put to the stage manager answer 0 or an empty list when there is none, so
    // a caller must accept those values; one that divides by the meter length, for example, has to
    // expect 0.
    int CurrentStageNo() const override {
        auto* stages = StageManager::m_Instance.get();
        return stages ? stages->Run().CurrentStageNo : 0;
    }
    std::vector<int> ModeUnLockClearStageNo() const override {
        auto* stages = StageManager::m_Instance.get();
        return stages ? stages->Tuning().modeUnLockClearStageNo : std::vector<int>{};
    }
    std::vector<int> ModeFreeUnLockClearStageNo() const override {
        auto* stages = StageManager::m_Instance.get();
        return stages ? stages->Tuning().modeFreeUnLockClearStageNo : std::vector<int>{};
    }
    int RewardMeterLength() const override {
        auto* stages = StageManager::m_Instance.get();
        return stages ? stages->Tuning().showStepClearRewardPopup : 0;
    }
    void AnalyticsEvent(const std::string& name, const Params& params) override {
        Analytics::LogEvent(name, Analytics::Params(params.begin(), params.end()));
    }
    void ShowDebugText(const std::string& line) override {
        if (auto* text = TextFields()) text->ShowDebugText(line);
    }
    void SaveTrouble(bool failing) override {
        if (auto* ui = UIManager::m_Instance.get()) ui->ShowSaveTrouble(failing);
    }

private:
    // Reads the stored instance instead of calling instance(), and gives null when there is no UI
    // root to own the text fields.
    static UITextManager* TextFields() {
        auto* ui = UIManager::m_Instance.get();
        return ui ? ui->UiTextManager() : nullptr;
    }
};

// The link is a function-local static: one object per interface and link pair, built on the first
// call and alive until the program ends, so the pointer handed out stays valid.
template <class I, class Link>
void ProvideLink() {
    I::ProvideBy([]() -> I* {
        static Link link;
        return &link;
    });
}
}  // namespace

// Providers are functions, not stored pointers: the instance is looked up when a provider is
// called, so linking itself asks for no manager.
void LinkGameModules() {
    GameAbove::ProvideBy([]() -> GameAbove* { return GameManager::instance(); });
    BaseRoomAbove::ProvideBy([]() -> BaseRoomAbove* { return BaseRoomManager::instance(); });
    StageAbove::ProvideBy([]() -> StageAbove* { return StageManager::instance(); });
    // The bars' provider is a member of the UI root, so the root must be checked before the
    // member's address is taken.
    HealthBarsAbove::ProvideBy([]() -> HealthBarsAbove* {
        auto* ui = UIManager::instance();
        return ui ? &ui->Pools() : nullptr;
    });
    StageScreensAbove::ProvideBy([]() -> StageScreensAbove* { return UIManager::instance(); });
    SteerAbove::ProvideBy([]() -> SteerAbove* { return PlayScreen(); });
    PlayViewAbove::ProvideBy([]() -> PlayViewAbove* { return PlayScreen(); });
    ProvideLink<AdsAbove, AdsLink>();
    ProvideLink<SaveDataAbove, SaveDataLink>();
}
