/*
 * Lets the player pick a star rating and, for a high one, opens the store page. The popup stands
 * between a clear and its result, so closing it makes the play screen show the clear panel. Both
 * rating and closing save the rate flag.
 */
#include "game/ui/UIRatePopup.h"

#include "engine/content/Fields.h"
#include "engine/platform/Link.h"
#include "engine/scene/SceneObject.h"
#include "game/base/BuildSettings.h"
#include "game/data/UserDataManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIShow.h"

void UIRatePopup::Describe(eng::Fields& f) {
    f("rates", rates);
    f("btn_Rate", btn_Rate);
    f("btn_Rate_Dis", btn_Rate_Dis);
    f("rate", rate);
    f("thanks", thanks);
    f.Handler("RateSelect_OnClick", [this](int k) { RateSelect_OnClick(k); });
    f.Handler("Rate_OnClick", [this](int) { Rate_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

// Each opening starts over with no stars lit and the rate button disabled until a star is chosen.
void UIRatePopup::OnEnable() {
    for (auto& s : rates) UIShow::Set(s, false);
    UIShow::Set(btn_Rate_Dis, true);
    UIShow::Set(btn_Rate, false);
    UIShow::Set(rate, true);
    UIShow::Set(thanks, false);
    rateCount = 0;
}

void UIRatePopup::RateSelect_OnClick(int k) {
    // Choosing 3 lights indexes 0, 1 and 2 and darkens the rest.
    for (size_t i = 0; i < rates.size(); ++i) UIShow::Set(rates[i], static_cast<int>(i) < k);
    rateCount = k;
    UIShow::Set(btn_Rate, true);
    UIShow::Set(btn_Rate_Dis, false);
}

void UIRatePopup::Rate_OnClick() {
    UserDataManager::instance()->SaveRate(1);
    // Four stars or more open the store if the build has a link; three or fewer get only the
    // thanks.
    if (rateCount > 3) {
        const std::string link = BuildSettings::StoreLink();
        if (!link.empty()) eng::Link::Open(link);
    }
    UIShow::Set(rate, false);
    UIShow::Set(thanks, true);
}

void UIRatePopup::Close_OnClick() {
    // The rating the clear recorded, so the result shown matches the stars stored.
    auto* stages = StageManager::instance();
    const Stage* stage = stages->CurrentStage();
    // A negative rating means none was recorded, and the run's missile count stands in for it; a
    // recorded 0 is kept.
    const int rating = stage && stage->ClearRating() >= 0 ? stage->ClearRating() : stages->Run().MissileCount;
    if (auto* play = UIManager::instance()->UiPlay()) play->StageResult(true, rating);
    UserDataManager::instance()->SaveRate(1);
    Owner()->SetActive(false);
}
