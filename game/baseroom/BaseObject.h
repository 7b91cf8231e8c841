#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

/// One place in the room where a bought object (or a punch on its stand)
/// appears: the model is made under itemTransform, which stays hidden until then.
class BaseObject : public eng::Component {
    RH_COMPONENT(BaseObject)
public:
    void Describe(eng::Fields& f) override;

    virtual void Initialize(BaseItemType type, int index);
    virtual void Clear() {}
    virtual void GenerateItem();

    BaseItemType GetBaseItemType() const { return baseItemType; }
    /// 1-based table index, or the punch id.
    int BaseItemIndex() const { return baseItemIndex; }
    eng::SceneObject* Item() const { return item.get(); }
    eng::Transform* ItemTransform() const { return itemTransform.get(); }

protected:
    /// Where the bought object's model is made; hidden until then, and its animation plays when it is made
    eng::Ref<eng::Transform> itemTransform;
    BaseItemType baseItemType = BaseItemType::None;
    int baseItemIndex = 0;
    eng::Ref<eng::SceneObject> item;
};
