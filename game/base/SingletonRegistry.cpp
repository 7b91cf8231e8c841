/*
 * Keeps the reset callbacks and runs them in the order added. ResetAll leaves the list intact,
 * because RegisterAs adds each callback only once.
 */
#include "game/base/SingletonRegistry.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& Resets() {
    // A function-local static exists by the first Add, even one made during static initialisation.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void SingletonRegistry::ResetAll() {
    for (auto& r : Resets()) r();
}
