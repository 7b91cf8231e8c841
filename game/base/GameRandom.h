#pragma once
#include <cstdint>

/// The game's one source of chance (dances, faces, shakes, drops), so a run
/// can be replayed exactly when it is seeded (tests, the stage checker, a
/// recording's seed line). Its results depend on the seed alone, not on the
/// compiler or standard library it was built with (see `eng::Random`).
/// Unseeded, each start of the game rolls differently.
class GameRandom {
public:
    static void Seed(std::uint32_t seed);
    /// Whole number from lo to hi inclusive; lo when hi < lo.
    static int Range(int lo, int hi);
    /// Uniform in [0, 1).
    static float Value();
    /// Uniform in [lo, hi); lo when hi <= lo.
    static float Range(float lo, float hi);
};
