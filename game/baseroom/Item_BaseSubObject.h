#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

/// One sub-object offer of the room screen.
class Item_BaseSubObject : public eng::Component {
    RH_COMPONENT(Item_BaseSubObject)
public:
    void Describe(eng::Fields& f) override;
    void Setting(int itemIndex);
    void BuyGold_OnClick();

    int CurItemIndex() const { return curItemIndex; }

private:
    /// The sub object's picture, from "Image/SubObject/" (hidden when it does not load)
    eng::Ref<eng::Image> item;
    eng::Ref<eng::Text> price;  ///< the label that shows the object's gold price
    int curItemIndex = 0;
};
