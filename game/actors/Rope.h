#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class HingeJoint2D;
class LineRenderer;
class Rigidbody2D;
}  // namespace eng

/// A rope from a hook to the body it holds up. While the body hangs (from its
/// hinge, or held still as a kinematic body) the rope is taut from the hook;
/// once the body is let go the rope is a chain of points that falls, swings
/// and lies on what it meets, still tied to the body. It never pushes anything.
class Rope : public eng::Component {
    RH_COMPONENT(Rope)
public:
    void Describe(eng::Fields& f) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool IsCut() const { return cut; }
    /// From the hook end to the tied end, in world units.
    const std::vector<glm::vec2>& Points() const { return points; }
    glm::vec2 HookPoint() const { return hookWorld; }

    glm::vec2 tie{0, 0.5f};   ///< where on the body the rope is tied, local units
    glm::vec2 hook{0, 2.5f};  ///< the hook, local units from the body at the start (a hinge's anchor wins)
    int segmentCount = 12;    ///< the links the rope is simulated and drawn with (at least 2)
    float width = 0.07f;      ///< world units
    eng::Color color{0.427f, 0.298f, 0.255f};      ///< rope brown
    eng::Color hookColor{0.271f, 0.353f, 0.392f};  ///< the hook's steel
    int sortingOrder = -1;                         ///< the rope's draw order; its hook plate draws one above

private:
    bool Held() const;
    glm::vec2 TieWorld() const;
    void LayTaut();
    void Fall(float dt);
    void Draw();

    eng::Ref<eng::Rigidbody2D> body;
    eng::Ref<eng::HingeJoint2D> hinge;
    eng::Ref<eng::LineRenderer> line;
    eng::Ref<eng::SceneObject> lineObject;
    std::vector<glm::vec2> points, previous;
    glm::vec2 hookWorld{0, 0};
    float segment = 0;
    bool cut = false;
};
