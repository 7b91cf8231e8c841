#include "game/services/HouseAdPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/Fields.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

void HouseAdPanel::Describe(eng::Fields& f) {
    f("panel", panel);
    f("text_Countdown", text_Countdown);
    f("text_Close", text_Close);
    f("countdownFormat", countdownFormat);
    f("rewardText", rewardText);
    f("closeEarlyText", closeEarlyText);
    f("closeText", closeText);
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void HouseAdPanel::Awake() {
    if (auto* p = panel.get()) p->SetActive(false);
}

void HouseAdPanel::Update() {
    auto* kit = eng::PublisherKit::Current();
    const bool showing = kit && kit->IsShowingAd();
    auto* p = panel.get();
    if (!p) return;
    if (p->ActiveSelf() != showing) p->SetActive(showing);
    if (!showing) return;
    const bool granted = kit->AdRewardGranted();
    if (auto* t = text_Countdown.get()) {
        const int seconds = static_cast<int>(std::ceil(kit->AdSecondsLeft()));
        t->SetText(granted ? rewardText : fmt::format(fmt::runtime(countdownFormat), seconds));
    }
    if (auto* t = text_Close.get()) t->SetText(granted ? closeText : closeEarlyText);
}

void HouseAdPanel::Close_OnClick() {
    if (auto* kit = eng::PublisherKit::Current()) kit->CloseAd();
}
