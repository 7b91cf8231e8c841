#pragma once
#include "game/baseroom/BaseItem.h"

/// A main object's place: a construction placeholder stands there until it is built.
class BaseMainItem : public BaseItem {
    RH_COMPONENT(BaseMainItem)
public:
    void Describe(eng::Fields& f) override;
    void GenerateItem() override;

    eng::SceneObject* Construction() const { return construction.get(); }

private:
    /// The placeholder that stands here until the main object is built (then it goes)
    eng::Ref<eng::SceneObject> construction;
};
