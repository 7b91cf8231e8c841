/*
 * Polls the publisher kit every frame to show or hide the advertisement panel and to choose its
 * texts from whether the reward has been granted. Closing goes through the kit, and the next
 * Update hides the panel once the kit stops reporting an advertisement. The notice runs on its own
 * timer, independent of the panel.
 */
#include "game/services/HouseAdPanel.h"

#include <cmath>

#include "engine/content/Fields.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/base/TextFill.h"

void HouseAdPanel::Describe(eng::Fields& f) {
    f("panel", panel);
    f("text_Countdown", text_Countdown);
    f("text_Close", text_Close);
    f("countdownFormat", countdownFormat);
    f("rewardText", rewardText);
    f("closeEarlyText", closeEarlyText);
    f("closeText", closeText);
    f("m_notice", m_notice);
    f("noticeSeconds", noticeSeconds);
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void HouseAdPanel::Awake() {
    if (auto* p = panel.get()) p->SetActive(false);
    if (auto* n = m_notice.get()) n->SetActive(false);
}

void HouseAdPanel::Update() {
    // Must stay ahead of the returns below: the notice appears after a close, when showing is
    // normally already false.
    if (noticeLeft > 0) {
        noticeLeft -= eng::Time::UnscaledDeltaTime();
        if (noticeLeft <= 0)
            if (auto* n = m_notice.get()) n->SetActive(false);
    }
    auto* kit = eng::PublisherKit::Current();
    const bool showing = kit && kit->IsShowingAd();
    auto* p = panel.get();
    if (!p) return;
    if (p->ActiveSelf() != showing) p->SetActive(showing);
    if (!showing) return;
    const bool granted = kit->AdRewardGranted();
    if (auto* t = text_Countdown.get()) {
        // Rounded up, so 2.1 seconds left reads 3 and 0 appears only when no time is left.
        const int seconds = static_cast<int>(std::ceil(kit->AdSecondsLeft()));
        t->SetText(granted ? rewardText : FillIn(countdownFormat, std::to_string(seconds)));
    }
    if (auto* t = text_Close.get()) t->SetText(granted ? closeText : closeEarlyText);
}

void HouseAdPanel::Close_OnClick() {
    auto* kit = eng::PublisherKit::Current();
    if (!kit) return;
    // Read before CloseAd, while the kit still reports the advertisement being closed.
    const bool early = kit->IsShowingAd() && !kit->AdRewardGranted();
    kit->CloseAd();
    if (!early) return;
    if (auto* n = m_notice.get()) {
        n->SetActive(true);
        noticeLeft = noticeSeconds;
    }
}
