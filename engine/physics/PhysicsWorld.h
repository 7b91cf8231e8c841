#pragma once
#include <memory>

#include "engine/base/EngineSystem.h"

namespace eng {

struct PhysicsWorldImpl;
class Resources;

/// The engine's 2D physics: steps the Box2D world at each fixed step, keeps
/// bodies and transforms in sync, and delivers the contacts of the step once
/// the world is unlocked, so handlers may destroy, create and change bodies.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The world of the current engine (none without one).
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;
    void BeforeSceneClear() override;

    /// Reads gravity, iterations and the layer collision matrix from "Config/Physics".
    void LoadSettings(Resources& resources);
    /// Applies waiting shape, body and joint changes now (queries do this themselves).
    void Flush();
    /// Steps done so far.
    unsigned long long StepCount() const;

    PhysicsWorldImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace eng
