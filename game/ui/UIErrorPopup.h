#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

/// Flashes one of the error messages, one object per error kind in value order.
class UIErrorPopup : public eng::Component {
    RH_COMPONENT(UIErrorPopup)
public:
    void Describe(eng::Fields& f) override;
    void Init();
    void SetErropType(ErrorType errorType);

    /// one message per error kind, in the kind's value order (Ads, Internet, Gold, Stage); each flashes with
    /// "UI_ErrorPopup_01"
    std::vector<eng::Ref<eng::SceneObject>> errors;
    static constexpr const char* CLIP = "UI_ErrorPopup_01";
};
