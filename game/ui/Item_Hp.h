#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Canvas;
class Image;
class RectTransform;
}  // namespace eng

/// A health bar shown over an enemy, following it every frame (the camera
/// moves while a stage opens, the enemy while it is knocked about).
class Item_Hp : public eng::Component {
    RH_COMPONENT(Item_Hp)
public:
    void Describe(eng::Fields& f) override;
    void Initialize(eng::Canvas* canvas);
    void Show(eng::SceneObject* target, float ratio);
    void SetPosition();
    void LateUpdate() override;

    /// canvas units above the target
    float m_offset = 120;
    eng::Ref<eng::Image> m_slider;  ///< the filled image whose fill amount shows the health left
    int m_targetInstanceID = 0;
    eng::Ref<eng::SceneObject> m_target;
    eng::Ref<eng::Canvas> m_canvas;
    eng::Ref<eng::RectTransform> rectTransform;
    float hp = 1;
};
