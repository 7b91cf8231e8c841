#pragma once

namespace eng {

/// A runtime module that takes part in the frame (physics, input, rendering).
/// The engine calls the hooks in frame order; all default to nothing.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}        ///< 1: input
    virtual void FixedStep(float) {}    ///< 2: after the fixed updates: physics step, contacts
    virtual void AfterUpdate() {}       ///< between update and routines (animation sampling)
    virtual void AfterLateUpdate() {}   ///< after late update (camera follow, UI layout)
    virtual void Render() {}            ///< 7: skipped headless
    virtual void BeforeSceneClear() {}  ///< the engine is shutting down
};

}  // namespace eng
