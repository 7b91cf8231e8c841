#pragma once
#include "engine/scene/Component.h"

/// Offered after the clear of a mode's unlock stage: the next mode at once
/// for a rewarded advertisement, or later.
class UIModeUnLockPopup : public eng::Component {
    RH_COMPONENT(UIModeUnLockPopup)
public:
    void Describe(eng::Fields& f) override;
    void PlayUnLockMode_OnClick();
    void Close_OnClick();
};
