/*
 * Connects coroutines to the scheduler: each wait writes into the shared RoutineState what the
 * routine is waiting for, and the scheduler reads it later to decide when to resume. The state
 * outlives the coroutine frame, so handles and waiting parents can still ask whether a routine has
 * finished.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace eng {

// Marking the routine done lets a parent that awaits it carry on; the exception itself goes no
// further.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    state->done = true;
}

// Release empties state_, so a routine handed to the scheduler is left alone here.
Routine::~Routine() {
    // Never started (nobody took it): free the frame now.
    if (state_ && state_->handle && !state_->scheduler) {
        state_->handle.destroy();
        state_->handle = {};
    }
}

// Returning false lets the parent continue without suspending. That happens when the child ran to
// its end inside StartState, having met no wait.
bool Routine::Awaiter::await_suspend(RoutineCoro parent) {
    auto& ps = parent.promise().state;
    if (!child || !ps->scheduler) return false;
    ps->scheduler->StartState(child, ps->owner);
    if (child->Finished()) return false;
    ps->wait = RoutineState::Wait::Routine;
    ps->other = child;
    return true;
}

bool RoutineHandle::IsRunning() const {
    return state_ && !state_->Finished();
}

void RoutineHandle::Stop() {
    if (state_) state_->stopped = true;
}

bool RoutineHandle::await_suspend(RoutineCoro h) const {
    auto& ps = h.promise().state;
    ps->wait = RoutineState::Wait::Routine;
    ps->other = state_;
    return true;
}

namespace {
RoutineState& Suspend(RoutineCoro h, RoutineState::Wait w) {
    auto& s = *h.promise().state;
    s.wait = w;
    s.frame = s.scheduler ? s.scheduler->GetTime().frameCount : 0;
    return s;
}
}  // namespace

// At game time 2.0 a wait of 0.5 is due at 2.5. The frame noted by Suspend holds even a wait of 0
// until a later frame.
void WaitSeconds::await_suspend(RoutineCoro h) const {
    auto& s = Suspend(h, RoutineState::Wait::Seconds);
    s.until = (s.scheduler ? s.scheduler->GetTime().time : 0.0) + seconds;
}

void WaitRealSeconds::await_suspend(RoutineCoro h) const {
    auto& s = Suspend(h, RoutineState::Wait::RealSeconds);
    s.until = (s.scheduler ? s.scheduler->GetTime().Real() : 0.0) + seconds;
}

void NextFrame::await_suspend(RoutineCoro h) const {
    Suspend(h, RoutineState::Wait::NextFrame);
}

void WaitEndOfFrame::await_suspend(RoutineCoro h) const {
    Suspend(h, RoutineState::Wait::EndOfFrame);
}

void WaitUntil::await_suspend(RoutineCoro h) {
    auto& s = Suspend(h, RoutineState::Wait::Condition);
    s.condition = std::move(condition);
}

}  // namespace eng
