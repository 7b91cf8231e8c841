#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

namespace eng {
class Camera;
class ParticleSystem;
}  // namespace eng
class BaseObject;
class BaseItem;
class BaseCharacter;
class WalkDestination;

/// The room itself, laid out on the floor plane (x and z): its own camera
/// (drag to pan, pinch to zoom, flights to a bought object), the places of
/// the objects and punch stands, and the characters and visitors walking it.
class BaseRoom : public eng::Component {
    RH_COMPONENT(BaseRoom)
public:
    void Describe(eng::Fields& f) override;

    void Initialize();
    void Enter();
    void Exit();
    void Update() override;

    void GenerateItem(BaseItemType type, int position);
    BaseItem* GetBaseItem(BaseItemType type, int position) const;
    /// Flies the camera to the place; the object is made, with its effect, on arrival.
    void GenerateItemEffect(BaseItemType type, int position);
    void SetCameraTarget(eng::SceneObject* target);

    void GenerateCharacter(int id);
    /// cameraTarget: an arrival, standing still on the visitor spot under the camera.
    void GenerateVisitor(int id, bool cameraTarget);
    void JoinVisitor(int id, bool join);
    glm::vec3 GetAreaRandomPosition() const;

    eng::Camera* BaseRoomCamera() const { return baseRoomCamera.get(); }
    eng::SceneObject* Character(int id) const;
    eng::SceneObject* Visitor(int id) const;
    size_t CharacterCount() const { return characters.size(); }
    size_t VisitorCount() const { return visitors.size(); }
    bool CameraLock() const { return cameraLock; }
    bool Flying() const { return static_cast<bool>(cameraTarget); }
    float CameraTargetZoom() const { return cameraTargetZoom; }
    const glm::vec3& CameraTargetPosition() const { return cameraTargetPosition; }
    float CameraInitZoom() const { return cameraInitZoom; }
    const glm::vec3& CameraInitPosition() const { return cameraInitPosition; }
    eng::ParticleSystem* Confetti() const { return confettiParticle.get(); }

    // Content.
    /// The camera target's lowest x, local to the camera's parent (drags and pans stop there)
    float minBorderX = -20;
    float maxBorderX = 20;   ///< the camera target's highest x, local to the camera's parent
    float minBorderZ = -20;  ///< the camera target's lowest z, local to the camera's parent
    float maxBorderZ = 20;   ///< the camera target's highest z, local to the camera's parent
    float minZoom = 20;      ///< the closest the pinch zooms in (the camera's smallest half-height)
    float maxZoom = 55;      ///< the farthest the pinch zooms out (the camera's largest half-height)
    static constexpr float ARRIVAL_ZOOM = 30;
    static constexpr float EASE = 0.3f;
    static constexpr float ARRIVED = 0.1f;
    static constexpr float PINCH_ZOOM_PER_PIXEL = -0.1f;

    /// Pans as a drag of delta screen pixels on the floor does (a drag that began on a badge).
    void PanByPixels(glm::vec2 delta);

private:
    void CameraInput();
    /// The move of the camera along its floor that shifts the view by px screen pixels at this size.
    glm::vec3 FloorMoveForPixels(glm::vec2 px, float size) const;
    /// The camera's target relative to its parent; set within the borders.
    glm::vec3 LocalTarget() const;
    void SetLocalTarget(glm::vec3 local);
    const std::vector<eng::Ref<BaseObject>>* Places(BaseItemType type) const;
    void PlaceSpawned(eng::SceneObject* o, BaseCharacter* walker);

    /// The room's own camera; its size at start is the room's opening zoom
    eng::Ref<eng::Camera> baseRoomCamera;
    std::vector<eng::Ref<BaseObject>> mainObjects;  ///< the places of the main objects, in table order
    std::vector<eng::Ref<BaseObject>> subObjects;   ///< the places of the sub objects, in table order
    /// The punch stands, one per punch in table order; a free or owned punch stands on its stand
    std::vector<eng::Ref<BaseObject>> punchObjects;
    eng::Ref<eng::Transform> visitorTransform;  ///< where an invited visitor arrives, facing along its right
    /// Where the owned characters are made (the room itself when unset)
    eng::Ref<eng::Transform> characterTransform;
    /// The spots characters walk to, one picked at random each time
    std::vector<eng::Ref<WalkDestination>> areas;
    eng::Ref<eng::ParticleSystem> confettiParticle;  ///< the confetti burst over a visitor who joins

    bool initialized = false;  ///< the camera waits for Initialize to learn its start
    bool cameraLock = false;
    bool zoom = false;
    float cameraInitZoom = 40, cameraTargetZoom = 40;
    eng::Ref<eng::SceneObject> cameraTarget;
    glm::vec3 cameraInitPosition{0, 0, 0}, cameraTargetPosition{0, 0, 0};
    glm::vec2 prevTouchPosition{0, 0}, prevTouchPosition2{0, 0};
    std::map<int, eng::Ref<eng::SceneObject>> characters, visitors;
};

/// Position easing of the room camera: the angle and the length of the two
/// position vectors are interpolated separately.
glm::vec3 SlerpPosition(const glm::vec3& from, const glm::vec3& to, float t);
/// t eased as 3t² − 2t³, then a plain interpolation.
float SmoothStep(float from, float to, float t);
