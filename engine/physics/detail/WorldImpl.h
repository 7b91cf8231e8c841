#pragma once
// Box2D lives behind this header; only the physics and terrain modules include it.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class Joint2D;
struct ShapeDesc;
struct BodySweep;

/// The touch state of two colliders; a pair may be several Box2D contacts
/// (chain children, pieces of one polygon) and the layer's own overlap tests.
struct PairState {
    Ref<Collider2D> a, b;  ///< a has the lower instance id
    int count = 0;         ///< touching Box2D contacts
    bool manual = false;   ///< found by the layer's own overlap test this step
    unsigned long long manualStep = ~0ull;
    bool reported = false;
    bool reportedTrigger = false;
    bool began = false;   ///< started touching since the last processing
    bool queued = false;  ///< in the candidate list
    bool hasPoint = false;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  ///< from a towards b
    glm::vec2 relVel{0.0f};  ///< b's velocity minus a's at the point
};

struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    Ref<Collider2D> a, b;
    bool hasPoint = false;
    glm::vec2 point{0.0f}, normal{0.0f}, relVel{0.0f};
};

struct PhysicsWorldImpl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl() override;

    b2World world;
    b2Body* ground = nullptr;  ///< joints without a connected body hold on to it
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    std::vector<std::pair<std::string, std::string>> pendingIgnores;  ///< layer pairs from content
    unsigned collisionMask[32];
    unsigned long long steps = 0;
    float lastDt = 1.0f / 50.0f;

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Ref<Collider2D>> dirty;
    std::vector<Joint2D*> pendingJoints;
    std::vector<Rigidbody2D*> massDirty;
    bool bodiesSorted = false;                 ///< bodies in depth order as of seenHierarchy
    unsigned long long seenHierarchy = ~0ull;  ///< SceneObject::HierarchyChanges() when sorted
    unsigned long long seenLayers = ~0ull;     ///< SceneObject::LayerChanges() when synced
    long long sensorFixtures = 0;              ///< trigger fixtures in the world

    std::unordered_map<std::uint64_t, PairState> pairs;
    std::vector<std::uint64_t> candidates;
    std::vector<std::uint64_t> manualPrev, manualNow;
    std::vector<ContactEvent> events;
    bool dispatching = false;

    // Registration, called by the components.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkDirty(Collider2D* c);
    void AddPendingJoint(Joint2D* j);
    void RemovePendingJoint(Joint2D* j);

    void Flush();
    void Step(float dt);
    void ProcessCandidates();
    void Dispatch();

    // Bodies: transforms in before the step, poses out after it.
    void SortBodiesByDepth();
    void SyncBodyIn(Rigidbody2D* rb, float dt);
    void WriteBack(Rigidbody2D* rb);
    void FlushMass();

    // Shapes.
    void FlushShapes();
    void DestroyFixtures(Collider2D* c);
    void DestroyPart(Collider2D* c, size_t part);
    void BuildPart(Collider2D* c, size_t part);
    void Attach(Collider2D* c);
    bool RelativeChanged(Collider2D* c, float out[6]) const;
    void ComputeRelative(const Collider2D* c, float out[6]) const;
    void CheckMoved(Collider2D* c);

    // Joints.
    void FlushJoints();
    void Join(Joint2D* j);

    // Pairs.
    static std::uint64_t Key(const Collider2D* a, const Collider2D* b);
    PairState& Pair(Collider2D* a, Collider2D* b);
    void Queue(std::uint64_t key, PairState& st);
    void ForgetPairs(Collider2D* c);
    void KindChanged(Collider2D* c);
    bool LayersCollide(const Collider2D* a, const Collider2D* b) const;
    void RefilterAll();
    void SyncLayers();
    void ResolveIgnores(bool keepUnknown);  ///< objects may change layer at any time

    // The layer's own overlap test: triggers and kinematic contacts Box2D leaves out.
    void ManualPass();
    void SweepBody(Rigidbody2D* rb);
    void SweepFixture(BodySweep& sweep, b2Fixture* f);
    void FixturesIn(const b2AABB& box);
    bool NeedsOwnTest(const BodySweep& sweep, const b2Fixture* f, const b2Fixture* g) const;
    int FirstHit(const BodySweep& sweep, const b2Fixture* f, const b2Fixture* g, const b2AABB& box);
    void RecordOverlap(const BodySweep& sweep, b2Fixture* f, b2Fixture* g, int hitAt);
    static bool ShapeCentre(const Collider2D* c, b2Vec2& out);
    static bool InsideLoops(const Collider2D* c, b2Vec2 point);
    static bool StillInside(const PairState& st);
    void EndStaleOverlaps();
    std::vector<b2Fixture*> found;  ///< FixturesIn's answer, each fixture once, in the order met
    std::vector<int> nearChildren;  ///< FirstHit's children of the other shape inside the swept box

    // Box2D callbacks: they only record; nothing here may change the world.
    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    static b2Vec2 OwnVelocityAt(b2Body* body, const b2Vec2& point);
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* f) override;

    /// Box2D's own filter data is unused (ShouldCollide decides by layer), so its group index
    /// marks the fixtures of a collider that pushes nothing: the pre-solve check, run for every
    /// touching contact every step, then reads only the fixtures Box2D has at hand.
    static constexpr int16 kNoPush = -1;
    static void MarkPushes(b2Fixture* f, bool pushes) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = pushes ? 0 : kNoPush;
        f->SetFilterData(filter);
    }
    static bool Pushes(const b2Fixture* f) { return f->GetFilterData().groupIndex != kNoPush; }

    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    bool Accepts(const b2Fixture* f, unsigned layerMask) const;
};

inline b2Vec2 ToB2(glm::vec2 v) {
    return b2Vec2(v.x, v.y);
}
inline glm::vec2 ToGlm(const b2Vec2& v) {
    return glm::vec2(v.x, v.y);
}
inline float WrapAngle(float a) {
    while (a > b2_pi) a -= 2 * b2_pi;
    while (a < -b2_pi) a += 2 * b2_pi;
    return a;
}
class Transform;
/// The angle of a transform's x axis in the plane.
float PoseAngle(const Transform* t);

}  // namespace eng
