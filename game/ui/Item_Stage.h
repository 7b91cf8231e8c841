#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class UIStageGroupPopup;

/// One stage of the stage list: its number, whether it can be chosen (the
/// cleared stages and the one after the last cleared) and its stars.
class Item_Stage : public eng::Component {
    RH_COMPONENT(Item_Stage)
public:
    void Describe(eng::Fields& f) override;
    void SetInfo(int stageNo);
    void StageItem_OnClick();

    int StageNo() const { return stageNo; }
    bool IsStageOn() const { return isStageOn; }
    /// Who starts the chosen stage: the stage list that built this item.
    eng::Ref<UIStageGroupPopup> owner;

private:
    eng::Ref<eng::SceneObject> stageOn, stageOff;
    eng::Ref<eng::Text> text_StageNo, text_StageNoOff;
    eng::Ref<eng::Image> image_SelectBg;
    int stageNo = 1;
    bool isStageOn = true;
};
