#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/data/TableRecords.h"

struct RewardMeterAdvance;

namespace eng {
class Animation;
class Image;
}  // namespace eng

/// The clear-reward panel: every clear moves a meter one step while the
/// reward track has an item left; the clear that fills it offers the next
/// character, punch or base-room object, taken at once for a rewarded
/// advertisement or left buyable in the inventory.
class UIClearRewardInfo : public eng::Component {
    RH_COMPONENT(UIClearRewardInfo)
public:
    void Describe(eng::Fields& f) override;

    /// Shows where the clear moved the meter: a reached reward, or closes at once.
    void SetInfo(const RewardMeterAdvance& meter);
    /// Fills the pictures from the previous step's share to this one's (started by the panel's animation).
    void SetImageSlider();
    /// Reveals the real picture at the end of the reward animation.
    void EndEvent(int value);
    void GetAds_OnClick();
    void NoThanks_OnClick();

    const TableRewardInfo* RewardInfo() const { return hasReward ? &rewardInfo : nullptr; }
    int Step() const { return step; }

    static constexpr const char* CLIP = "UI_Result_NewCharacter_Get_01";

private:
    eng::Routine SetReward();
    eng::Routine ImageSlider();
    void ClearImages();
    void Finish();
    void OnAdResult(int result);

    /// the panel's animation, which plays "UI_Result_NewCharacter_Get_01" when a reward is reached
    eng::Ref<eng::Animation> m_Ani;
    float sliderDuringTime = 0.6f;             ///< seconds the meter's fill takes
    eng::Ref<eng::SceneObject> m_Ch;           ///< the character reward's group, shown when the reward is a character
    eng::Ref<eng::SceneObject> m_Punch;        ///< the punch reward's group, shown when the reward is a punch
    eng::Ref<eng::SceneObject> m_BaseSubItem;  ///< the base-room reward's group, shown when the reward is a room item
    eng::Ref<eng::Image> image_Ch;             ///< the character's picture, filled a quarter per meter step
    eng::Ref<eng::Image> image_ChBg;           ///< the character's backing picture behind the fill
    eng::Ref<eng::Image> image_Punch;          ///< the punch's picture, filled a quarter per meter step
    eng::Ref<eng::Image> image_PunchBg;        ///< the punch's backing picture behind the fill
    eng::Ref<eng::Image> image_BaseSubItem;    ///< the room item's picture
    eng::Ref<eng::Image> image_BaseSubItemBg;  ///< the room item's backing picture
    /// the meter's step markers, in order; the reached step's marker plays its animation
    std::vector<eng::Ref<eng::SceneObject>> m_Steps;

    TableRewardInfo rewardInfo;
    bool hasReward = false;
    int step = 0;
    eng::RoutineHandle sliderRoutine;
};
