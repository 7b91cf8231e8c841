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

    eng::Ref<eng::Animation> m_Ani;
    float sliderDuringTime = 0.6f;  ///< seconds the meter's fill takes
    eng::Ref<eng::SceneObject> m_Ch, m_Punch, m_BaseSubItem;
    eng::Ref<eng::Image> image_Ch, image_ChBg, image_Punch, image_PunchBg, image_BaseSubItem, image_BaseSubItemBg;
    std::vector<eng::Ref<eng::SceneObject>> m_Steps;

    TableRewardInfo rewardInfo;
    bool hasReward = false;
    int step = 0;
    eng::RoutineHandle sliderRoutine;
};
