#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/AnimationCurve.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

/// A flying item: it bursts out, flies to the gold counter and, carrying
/// gold, credits it when it lands. Pooled by the UI root.
class Item_Drop : public eng::Component {
    RH_COMPONENT(Item_Drop)
public:
    void Describe(eng::Fields& f) override;
    void Initialize(eng::Canvas* canvas);
    /// Points are UI points (screen pixels) when isUI, scene points otherwise.
    void Show(ItemType itemType, glm::vec3 startPosition01, glm::vec3 startPosition02, glm::vec3 endPosition,
              int addValue, int index, bool isUI);
    void Update() override;
    /// Ends the flight where it would end: the gold is credited and the piece goes back to the pool.
    void Land();

    eng::Ref<eng::RectTransform> rectTransform;
    eng::Ref<eng::SceneObject> m_gold;  ///< the gold picture, shown only when the piece carries gold
    /// the burst's easing from the start point to the burst point, over m_time01
    eng::AnimationCurve m_dropAnimation01 = eng::AnimationCurve::EaseInOut();
    /// the flight's easing from the burst point to the counter, over m_time02
    eng::AnimationCurve m_dropAnimation02 = eng::AnimationCurve::EaseInOut();
    float m_time01 = 1, m_time02 = 1;  ///< seconds of the burst and of the flight
    float m_time01_01 = 1, m_time02_01 = 1;
    float m_curTime01 = 0, m_curTime02 = 0;
    int m_addValue = 0;
    /// The gold it carries is saved already (a bonus credited whole): landing only shows it.
    bool credited = false;
    eng::Ref<eng::Canvas> m_uiCanvas;
    glm::vec2 startPosition01{0, 0}, startPosition02{0, 0}, endPosition{0, 0};
    ItemType itemType = ItemType::None;
    bool start = false;

private:
    void Place(glm::vec2 p);
};
