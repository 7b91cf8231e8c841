/*
 * Reports physics values that lie outside the world, with one atomic count stopping the log after
 * twenty messages from all callers together.
 */
#include "engine/physics/detail/WorldLimits.h"

#include <atomic>

#include "engine/log/Log.h"

namespace eng::detail {

void LogOutsideWorld(std::string_view what, std::string_view who) {
    static std::atomic<int> logged{0};
    if (logged.fetch_add(1) >= 20) return;
    Log::Error("Physics: {} of {} is not a number or lies beyond {} units; it is kept within the world", what, who,
               kWorldLimit);
}

}  // namespace eng::detail
