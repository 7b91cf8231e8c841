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

    eng::Ref<eng::SceneObject> panel;
    eng::Ref<eng::Text> text_Countdown, text_Close;
    /// Shown over the game for noticeSeconds after the advertisement was closed early.
    eng::Ref<eng::SceneObject> m_notice;
    float noticeSeconds = 2.5f;
    std::string countdownFormat = "Reward in {}";
    std::string rewardText = "Reward earned!";
    std::string closeEarlyText = "Skip";
    std::string closeText = "Close";
    float NoticeLeft() const { return noticeLeft; }

private:
    float noticeLeft = 0;
};
