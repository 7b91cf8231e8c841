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
    /// shown when the stage can be played (cleared, the next one, or debug mode)
    eng::Ref<eng::SceneObject> stageOn;
    eng::Ref<eng::SceneObject> stageOff;  ///< shown when the stage is still locked
    eng::Ref<eng::Text> text_StageNo;     ///< the stage number on the playable face
    eng::Ref<eng::Text> text_StageNoOff;  ///< the stage number on the locked face
    eng::Ref<eng::Image> image_SelectBg;  ///< the stage's saved rating, as the picture "Image/StageSelect_<rating>"
    int stageNo = 1;
    bool isStageOn = true;
};
