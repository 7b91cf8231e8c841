#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

/// A pair of sliding doors that stand open while anyone is inside their trigger.
class BaseDoor : public eng::Component {
    RH_COMPONENT(BaseDoor)
public:
    void Describe(eng::Fields& f) override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

    bool OpenState() const { return openState; }
    size_t OccupantCount() const { return occupants.size(); }

    float doorSpped = 10;                 ///< units per second
    eng::Ref<eng::SceneObject> leftDoor;  ///< the left wing, which glides between its open and closed positions
    /// The right wing, which glides between its open and closed positions
    eng::Ref<eng::SceneObject> rightDoor;
    glm::vec3 openLeftDoorPosition{0, 0, 0};    ///< the left wing's position while someone stands in the doorway
    glm::vec3 closeLeftDoorPosition{0, 0, 0};   ///< the left wing's position while the doorway is empty
    glm::vec3 openRightDoorPosition{0, 0, 0};   ///< the right wing's position while someone stands in the doorway
    glm::vec3 closeRightDoorPosition{0, 0, 0};  ///< the right wing's position while the doorway is empty

private:
    void Recount();
    bool openState = false;
    std::vector<eng::Ref<eng::SceneObject>> occupants;
};
