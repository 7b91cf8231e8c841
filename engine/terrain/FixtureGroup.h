#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/terrain/BoundHandler.h"

namespace eng {

class DestructibleFixture;

/// Watches fixtures (those listed, or all below it) and, once every one of
/// them is removed or destroyed, calls the handlers bound in content, once.
class FixtureGroup final : public Component {
    RH_COMPONENT(FixtureGroup)
public:
    void Describe(Fields& f) override;
    void Start() override;
    void Update() override;

    /// Raises the event if the last fixture has just gone.
    void Check();
    bool Fired() const { return fired_; }
    int Remaining() const;

private:
    /// The pieces it watches (every destructible fixture under it when empty)
    std::vector<Ref<DestructibleFixture>> fixtures;
    std::vector<BoundHandler> onAllFixturesRemoved;  ///< the handlers called once every piece is gone
    bool fired_ = false;
    bool started_ = false;
};

}  // namespace eng
