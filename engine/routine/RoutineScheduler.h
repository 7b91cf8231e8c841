#pragma once
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {

class Time;

/// Owns the started routines and resumes them in the frame's routine passes.
/// Stopping only marks a routine; its frame is freed after the current pass,
/// so a routine may safely stop itself or destroy its own owner.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, const Component* owner);
    /// Starts an already created state (the child of an awaiting routine).
    void StartState(const std::shared_ptr<RoutineState>& state, const Component* owner);

    void ResumeFrame();       ///< after the frame's updates
    void ResumeEndOfFrame();  ///< at the very end of the frame

    void StopOwnedBy(const Component* owner);
    void StopAll();
    size_t Count() const;  ///< routines not yet finished

    const Time& GetTime() const { return time_; }

private:
    void Run(const std::shared_ptr<RoutineState>& s);
    bool Ready(const RoutineState& s, bool endOfFrame) const;
    void Sweep();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    int passDepth_ = 0;
};

}  // namespace eng
