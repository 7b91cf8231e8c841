#pragma once
#include "engine/core/EngineSystem.h"

namespace eng {

/// Stand-in for the publisher kit. It reports itself initialised once the
/// first frame after start-up has begun, as a real kit reports from its own
/// start-up; tests may hold it back.
class PublisherKit final : public EngineSystem {
public:
    PublisherKit();
    ~PublisherKit() override;

    static PublisherKit* Current();
    static bool IsInitialized();

    void BeginFrame() override;
    /// Keeps the kit from reporting itself initialised (tests of the waiting side).
    void HoldInitialization(bool hold) { hold_ = hold; }

private:
    bool initialized_ = false;
    bool hold_ = false;
};

}  // namespace eng
