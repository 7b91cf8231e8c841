/*
 * Draws each mode's lock, star count and gauge from the player's data and turns the card buttons
 * into lobby calls. Init sets the locks and then calls SetModeInfo, which updates the counters and
 * afterwards carries out requests the lobby left pending, through the same handlers a tap uses.
 * The play and stages handlers record the card's title before calling the lobby, since
 * UIStageGroupPopup reads it back when it opens. Modes count from 1, while the arrays and lists
 * here start at 0.
 */
#include "game/ui/UIStageMode.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/stage/StageManager.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShow.h"

void UIStageMode::Describe(eng::Fields& f) {
    f("image_Gauge_1", image_Gauge_1);
    f("image_Gauge_2", image_Gauge_2);
    f("image_Gauge_3", image_Gauge_3);
    f("text_StarCount_1", text_StarCount_1);
    f("text_StarCount_2", text_StarCount_2);
    f("text_StarCount_3", text_StarCount_3);
    f("text_Mode_Titles", text_Mode_Titles);
    f("modeLocks", modeLocks);
    f("uiLobby", uiLobby);
    f.Handler("ModePlay_OnClick", [this](int mode) { ModePlay_OnClick(mode); });
    f.Handler("ModeStage_OnClick", [this](int mode) { ModeStage_OnClick(mode); });
    f.Handler("UnLockMode_OnClick", [this](int mode) { UnLockMode_OnClick(mode); });
}

UILobby* UIStageMode::Lobby() const {
    // The reference set in content wins and the UI manager's lobby is the fallback. The result can
    // still be null, so callers check it.
    if (auto* lobby = uiLobby.get()) return lobby;
    auto* ui = UIManager::instance();
    return ui ? ui->UiLobby() : nullptr;
}

void UIStageMode::Init() {
    auto* user = UserDataManager::instance();
    const bool debug = GameAbove::Get()->DebugMode();
    // Entry k is the lock of mode k + 1. It shows only when the stored unlock value is 0 and debug
    // mode is off, so a change of either appears at the next Init.
    for (size_t k = 0; k < modeLocks.size(); ++k)
        if (auto* lock = modeLocks[k].get())
            lock->SetActive(user->GetUnLockMode(static_cast<int>(k) + 1) == 0 && !debug);
    SetModeInfo();
}

void UIStageMode::SetModeInfo() {
    auto* user = UserDataManager::instance();
    auto* tables = TableManager::instance();
    // These pointer tables let one loop fill the separately named members: i = 1 writes
    // mode_2_getRate and mode_2_baseRate. With 45 of 90 stars the counter reads "45/90" and the
    // gauge stands at 0.5.
    int* got[MODE_COUNT] = {&mode_1_getRate, &mode_2_getRate, &mode_3_getRate};
    int* base[MODE_COUNT] = {&mode_1_baseRate, &mode_2_baseRate, &mode_3_baseRate};
    eng::Text* counters[MODE_COUNT] = {text_StarCount_1.get(), text_StarCount_2.get(), text_StarCount_3.get()};
    eng::Image* gauges[MODE_COUNT] = {image_Gauge_1.get(), image_Gauge_2.get(), image_Gauge_3.get()};
    for (int i = 0; i < MODE_COUNT; ++i) {
        *got[i] = user->GetModeAllRate(i + 1);
        *base[i] = tables->GetModeRateAllCount(i + 1);
        UIShow::Text(counters[i], fmt::format("{}/{}", *got[i], *base[i]));
        // A mode without stages shows an empty gauge rather than a division by zero.
        if (gauges[i])
            gauges[i]->fillAmount = *base[i] > 0 ? static_cast<float>(*got[i]) / static_cast<float>(*base[i]) : 0.0f;
    }
    UILobby* lobby = Lobby();
    if (!lobby) return;
    if (lobby->GotoMode() != 0) {
        // The request is cleared before it is acted on, so a handler that leads back into
        // SetModeInfo does not repeat it. Its value serves only as a flag; the mode opened is the
        // current run's.
        lobby->SetGotoMode(0);
        ModeStage_OnClick(StageManager::instance()->Run().CurrentModeNo);  // through the card: the list gets its title
    }
    // Here the value itself is the mode to play, and 0 means no request. It is read after the
    // stage list request, so both can be served in one pass.
    if (const int mode = lobby->GotoPlayMode(); mode != 0) {
        lobby->SetGotoPlayMode(0);
        ModePlay_OnClick(mode);
    }
}

void UIStageMode::RecordTitle(int mode) {
    const auto i = static_cast<size_t>(mode - 1);
    // A mode outside the list leaves the earlier title in place. For mode 0 the unsigned index
    // wraps to a huge number, which the mode >= 1 test rejects first.
    if (mode >= 1 && i < text_Mode_Titles.size() && text_Mode_Titles[i]) modeTitle = text_Mode_Titles[i]->text;
}

void UIStageMode::ModePlay_OnClick(int mode) {
    RecordTitle(mode);
    if (auto* lobby = Lobby()) lobby->ModePlay_OnClick(mode);
}

void UIStageMode::ModeStage_OnClick(int mode) {
    RecordTitle(mode);
    if (auto* lobby = Lobby()) lobby->ModeStage_OnClick(mode);
}

void UIStageMode::UnLockMode_OnClick(int mode) {
    // The result may arrive after this view is gone, so the callback holds a reference it can
    // check. The event and the unlock are recorded either way; only the redraw needs the view.
    eng::Ref<UIStageMode> self(this);
    AdsManager::instance()->ShowRewardAd(AdsType::RvUnLockGameMode, [self, mode](int result) {
        eng::Log::Info("UnLockMode_OnClick ShowRewardAd result : {}", result);
        // Any result other than 1 ends here with the mode still locked.
        if (result != 1) return;
        Analytics::LogEvent("UnLockMode", {{"ModeNo", std::to_string(mode)}});
        // Saved before Init, which reads the unlock value back to hide the lock.
        UserDataManager::instance()->SaveUnLockMode(mode);
        if (auto* view = self.get()) view->Init();
    });
}
