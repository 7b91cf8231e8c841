#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

struct RewardMeterAdvance;
enum class StageFailCause;

namespace eng {
class Animation;
class Component;
class Fields;
class RectTransform;
class SceneObject;
class Text;
}  // namespace eng

/// The end of a stage on the play screen: the clear panel (stars, clear gold,
/// the extra-gold offer) or the fail panel naming its cause, and whether
/// their buttons respond yet.
class ResultPanel {
public:
    /// Its routines run on host, the play screen.
    explicit ResultPanel(eng::Component& host) : host_(host) {}

    void Describe(eng::Fields& f);
    /// A new stage: nothing shown, the offer untaken, the buttons responding.
    void Reset();
    /// Both panels hidden.
    void Hide();
    bool ClearShown() const;
    bool FailShown() const;
    /// The clear panel; rated is called with the reward meter's step half a second in,
    /// before the clear gold and the stars come.
    void ShowClear(int rating, std::function<void(const RewardMeterAdvance&)> rated);
    /// The fail panel with the cause's line; after a death it waits so the death is seen.
    void ShowFail(StageFailCause cause);
    /// The clear sequence is over: the buttons respond and the extra-gold offer shows.
    void OfferReady();
    /// The multiplier under the offer's needle, as its animation reports it.
    void SetMultiplier(int value);
    /// The extra-gold advertisement; pays out once when it is watched.
    void TakeOffer();
    /// The result buttons respond (false while a clear is being shown).
    bool ButtonsRespond() const { return isClickClearUI; }

private:
    eng::Routine ShowResultRating(int rating, std::function<void(const RewardMeterAdvance&)> rated);
    eng::Routine ShowFailAfter(float delay);
    void SetClearAddGoldOffer(bool open);
    void FitFailCard(bool withSkip);
    void AddRewardGold();

    eng::Component& host_;
    eng::Ref<eng::SceneObject> m_gameResultClear;              ///< the clear panel
    eng::Ref<eng::SceneObject> m_gameResultFail;               ///< the fail panel
    std::vector<eng::Ref<eng::SceneObject>> m_gameResultStar;  ///< the clear panel's three stars, in order
    eng::Ref<eng::Text> m_nextLabel;                           ///< the label of the clear panel's next button
    std::vector<std::string> nextLabels;  ///< the clear panel's next button: after a stage, after a daily stage
    eng::Ref<eng::Text> m_failMessage;    ///< the fail panel's line naming the cause
    /// The fail panel's line for each cause: out of punches, a bystander hurt, the player knocked out.
    std::vector<std::string> failMessages;
    /// Seconds the fail panel waits after a death, so the player sees what happened first.
    float failPanelDelay = 0;
    eng::Ref<eng::SceneObject> uiButtonSkipStageResult;  ///< the fail panel's skip button (shown with a network)
    eng::Ref<eng::SceneObject> uiButtonClearAddGold;     ///< the extra-gold offer's button
    float addGoldBurstRange = 240;  ///< canvas units a gold piece bursts out from the offer, at most
    /// The extra-gold offer's line and its swinging multiplier; both stop once the offer is taken.
    eng::Ref<eng::SceneObject> m_clearAddGoldOffer;
    eng::Ref<eng::Animation> m_clearAddGoldMultiplier;          ///< the offer's swinging multiplier
    eng::Ref<eng::RectTransform> m_failCard;                    ///< the fail panel's card
    std::vector<eng::Ref<eng::RectTransform>> m_failBelowCard;  ///< what lies under the card, moved with it
    float failCardShrink = 0;  ///< canvas units the fail card loses when it has no skip button to offer
    bool failCardLaidOut = false;
    float failCardHeight = 0, failCardShift = 0;

    bool isClickClearUI = true;
    int clearGetGoldValue = 0;
    bool isClearGetGold = false;
    bool isClearAddGoldGet = false;
    eng::RoutineHandle ratingRoutine;
};
