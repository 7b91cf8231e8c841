#pragma once
#include <functional>
#include <utility>

#include "engine/base/EngineSystem.h"
#include "engine/runtime/Engine.h"

namespace test {

/// Looks at the game after every frame's layout while a run plays on its own
/// (a script, the offscreen runner), so a test can follow state that changes
/// and changes back before the run ends.
class FrameWatch final : public eng::EngineSystem {
public:
    FrameWatch(eng::Engine& engine, std::function<void()> look) : engine_(engine), look_(std::move(look)) {
        engine_.AddSystem(this);
    }
    ~FrameWatch() override { engine_.RemoveSystem(this); }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;
    void AfterLateUpdate() override { look_(); }

private:
    eng::Engine& engine_;
    std::function<void()> look_;
};

/// Counts the times a state turns true after the first look, sampled once a frame.
class Turns {
public:
    explicit Turns(std::function<bool()> state) : state_(std::move(state)) {}
    void Look() {
        const bool now = state_();
        if (now && looked_ && !was_) ++count_;
        was_ = now;
        looked_ = true;
    }
    int Count() const { return count_; }

private:
    std::function<bool()> state_;
    bool was_ = false;
    bool looked_ = false;
    int count_ = 0;
};

}  // namespace test
