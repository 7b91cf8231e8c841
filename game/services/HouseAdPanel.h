#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

/// Draws the publisher kit's house advertisement while it runs: a full-screen
/// panel with a countdown to the reward and a close button. Closing it before
/// the reward loses the reward, so the button says so and a notice follows.
class HouseAdPanel : public eng::Component {
    RH_COMPONENT(HouseAdPanel)
public:
    void Describe(eng::Fields& f) override;
    void Awake() override;
    void Update() override;
    void Close_OnClick();

    eng::Ref<eng::SceneObject> panel;    ///< the advertisement's screen, shown while the publisher kit shows one
    eng::Ref<eng::Text> text_Countdown;  ///< the seconds left until the reward, then rewardText
    /// The close button's label: closeEarlyText before the reward, closeText after
    eng::Ref<eng::Text> text_Close;
    /// Shown over the game for noticeSeconds after the advertisement was closed early.
    eng::Ref<eng::SceneObject> m_notice;
    float noticeSeconds = 2.5f;  ///< seconds the notice shows after an advertisement closed before its reward
    std::string countdownFormat = "Reward in {}";  ///< the countdown's line; "{}" becomes the seconds left
    std::string rewardText = "Reward earned!";     ///< the countdown's line once the reward is earned
    std::string closeEarlyText = "Skip";           ///< the close button's label before the reward is earned
    std::string closeText = "Close";               ///< the close button's label once the reward is earned
    float NoticeLeft() const { return noticeLeft; }

private:
    float noticeLeft = 0;
};
