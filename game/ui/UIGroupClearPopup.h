#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
}

/// Shown once when the last stage of a group is cleared: the finished
/// group's picture and the next group's (or the coming-soon picture).
class UIGroupClearPopup : public eng::Component {
    RH_COMPONENT(UIGroupClearPopup)
public:
    void Describe(eng::Fields& f) override;
    void Init();
    void Mode_OnClick();
    void Close_OnClick();

    static constexpr const char* COMING_SOON = "Group_ComingSoon";

private:
    /// the picture of the group just cleared
    eng::Ref<eng::Image> image_Current;
    eng::Ref<eng::Image> image_Next;  ///< the picture of the next group ("coming soon" when there is none)
};
