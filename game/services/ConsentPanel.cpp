/*
 * Polls the publisher kit every frame and mirrors its consent state onto the panel, while the two
 * buttons send the player's answer back to the kit. The buttons touch no widget themselves: the
 * next Update shows whatever state the kit then reports.
 */
#include "game/services/ConsentPanel.h"

#include "engine/content/Fields.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/base/TextFill.h"

void ConsentPanel::Describe(eng::Fields& f) {
    f("panel", panel);
    f("text_Status", text_Status);
    f("statusFormat", statusFormat);
    f.Handler("Allow_OnClick", [this](int) { Allow_OnClick(); });
    f.Handler("Deny_OnClick", [this](int) { Deny_OnClick(); });
}

void ConsentPanel::Awake() {
    if (auto* p = panel.get()) p->SetActive(false);
}

void ConsentPanel::Update() {
    auto* kit = eng::PublisherKit::Current();
    const bool showing = kit && kit->IsShowingConsent();
    auto* p = panel.get();
    if (!p) return;
    // Switches the object only when the state differs, not on every frame.
    if (p->ActiveSelf() != showing) p->SetActive(showing);
    auto* t = text_Status.get();
    // Past this line showing is true, which implies a kit, so kit is used below without another
    // check.
    if (!showing || !t) return;
    // Before a first answer there is nothing to say the player chose.
    const bool answered = kit->ConsentAnswered();
    if (t->Owner()->ActiveSelf() != answered) t->Owner()->SetActive(answered);
    if (answered) t->SetText(FillIn(statusFormat, kit->ConsentStatus()));
}

void ConsentPanel::Allow_OnClick() {
    if (auto* kit = eng::PublisherKit::Current()) kit->AnswerConsent(true);
}

void ConsentPanel::Deny_OnClick() {
    if (auto* kit = eng::PublisherKit::Current()) kit->AnswerConsent(false);
}
