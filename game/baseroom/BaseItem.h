#pragma once
#include "game/baseroom/BaseObject.h"

/// A place for a main or sub object, with the effect that shows once it is made.
class BaseItem : public BaseObject {
    RH_COMPONENT(BaseItem)
public:
    void Describe(eng::Fields& f) override;
    void Clear() override;
    void CreateEffect();

    eng::SceneObject* CreateEffectObject() const { return createEffect.get(); }

protected:
    eng::Ref<eng::SceneObject> createEffect;  ///< the effect shown where the object has just been made
};
