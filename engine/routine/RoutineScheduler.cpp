/*
 * Keeps started coroutines in one list, in starting order, and runs each until its next wait. Two
 * passes a frame ask Ready about every unfinished routine and resume those that are due. Stopping
 * sets a mark, and Sweep frees the frames once passDepth_ shows that no pass or resumed routine is
 * still on the stack.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace eng {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    passDepth_ = 0;
    Sweep();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    auto state = routine.Release();
    if (!state) return {};
    StartState(state, owner);
    return RoutineHandle(state);
}

void RoutineScheduler::StartState(const std::shared_ptr<RoutineState>& s, const Component* owner) {
    s->scheduler = this;
    s->owner = owner;
    routines_.push_back(s);
    Run(s);  // up to the first wait
}

// The old wait must be cleared before resume, because the coroutine writes its next wait during
// that call. Outside a pass the depth returns to 0 here, so a routine that ends without waiting is
// freed at once; a nested start leaves that to the outer run.
void RoutineScheduler::Run(const std::shared_ptr<RoutineState>& s) {
    if (s->Finished() || s->running) return;
    s->wait = RoutineState::Wait::None;
    s->condition = nullptr;
    s->other.reset();
    s->running = true;
    ++passDepth_;
    s->handle.resume();
    --passDepth_;
    s->running = false;
    if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::Ready(const RoutineState& s, bool endOfFrame) const {
    using W = RoutineState::Wait;
    if (s.wait == W::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    // Nothing resumes in the frame in which it suspended.
    if (time_.frameCount <= s.frame && s.wait != W::Routine) return false;
    switch (s.wait) {
        case W::None:
        case W::NextFrame:
            return true;
        case W::Seconds:
            return time_.time >= s.until;
        case W::RealSeconds:
            return time_.Real() >= s.until;
        case W::Condition:
            // An empty condition counts as met, so such a wait ends in a later frame instead of
            // hanging.
            return !s.condition || s.condition();
        case W::Routine:
            return !s.other || s.other->Finished();
        case W::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    ++passDepth_;
    const size_t n = routines_.size();  // started during the pass: not resumed again now
    for (size_t i = 0; i < n; ++i) {
        // Holds its own reference, since a routine started during Run can make the vector
        // reallocate. Indices stay valid because Sweep removes nothing while passDepth_ is above
        // 0.
        auto s = routines_[i];
        if (!s->Finished() && !s->running && Ready(*s, false)) Run(s);
    }
    --passDepth_;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = routines_[i];
        if (!s->Finished() && !s->running && Ready(*s, true)) Run(s);
    }
    --passDepth_;
    Sweep();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& s : routines_)
        if (s->owner == owner) s->stopped = true;
}

void RoutineScheduler::StopAll() {
    for (auto& s : routines_) s->stopped = true;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->Finished(); }));
}

void RoutineScheduler::Sweep() {
    if (passDepth_ > 0) return;
    // Destroying a frame may run destructors that stop or start routines; take
    // the finished ones out first.
    std::vector<std::shared_ptr<RoutineState>> finished;
    // A stopped routine that is still executing stays in the list, as its frame cannot be
    // destroyed under it. The stable split keeps the others in starting order.
    auto it = std::stable_partition(routines_.begin(), routines_.end(),
                                    [](const auto& s) { return !s->Finished() || s->running; });
    finished.assign(std::make_move_iterator(it), std::make_move_iterator(routines_.end()));
    routines_.erase(it, routines_.end());
    for (auto& s : finished)
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
}

}  // namespace eng
