#pragma once
#include <glm/vec2.hpp>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class Camera;
class Canvas;
class Text;
}  // namespace eng
class BaseItem;

/// On a price badge's face: a drag that starts there pans the room, as one on
/// the floor does. Being the drag's own handler, apart from the badge's
/// button, it makes the press give way, so the drag never buys.
class BadgeDrag : public eng::Component, public eng::IDragHandler {
    RH_COMPONENT(BadgeDrag)
public:
    void OnBeginDrag(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnEndDrag(const eng::PointerEventData&) override {}
};

/// The price badge floating over a main object the player has not bought.
class Item_BaseMainObject : public eng::Component {
    RH_COMPONENT(Item_BaseMainObject)
public:
    void Describe(eng::Fields& f) override;
    void Setting(int itemIndex);
    void BuyGold_OnClick();
    void LateUpdate() override;

    int CurItemIndex() const { return curItemIndex; }
    BaseItem* Target() const { return target.get(); }

    glm::vec2 offset{0, 120};  ///< canvas units from the object's point on screen
    float edgeMargin = 16;     ///< canvas units a badge keeps from the screen's side

private:
    eng::Ref<eng::Text> price;  ///< the label that shows the current object's gold price
    int curItemIndex = 0;
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<BaseItem> target;
};
