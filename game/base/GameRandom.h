#pragma once
#include <cstdint>

/// The game's one source of chance (dances, faces, shakes), so a run can be
/// replayed exactly when it is seeded (tests, the stage checker).
class GameRandom {
public:
    static void Seed(std::uint32_t seed);
    /// Whole number from lo to hi inclusive.
    static int Range(int lo, int hi);
    /// Uniform in [0, 1).
    static float Value();
};
