#pragma once
#include "engine/scene/Component.h"

/// Announces that the next mode has been unlocked free (already saved when shown).
class UIModeFreeUnLockPopup : public eng::Component {
    RH_COMPONENT(UIModeFreeUnLockPopup)
public:
    void Describe(eng::Fields& f) override;
    void PlayFreeUnLockMode_OnClick();
    void Close_OnClick();
};
