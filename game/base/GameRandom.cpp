/*
 * Sends every draw to one shared generator, so a replay needs the same calls in the same order
 * after Seed.
 */
#include "game/base/GameRandom.h"

#include <random>

#include "engine/base/Random.h"

namespace {
eng::Random& Stream() {
    // Built on first use from a device seed, which holds until Seed is called.
    static eng::Random rng(std::random_device{}());
    return rng;
}
}  // namespace

void GameRandom::Seed(std::uint32_t seed) {
    Stream().Seed(seed);
}

int GameRandom::Range(int lo, int hi) {
    return Stream().Range(lo, hi);
}

float GameRandom::Value() {
    return Stream().Value();
}

float GameRandom::Range(float lo, float hi) {
    return Stream().Range(lo, hi);
}
