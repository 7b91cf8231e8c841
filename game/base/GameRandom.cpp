#include "game/base/GameRandom.h"

#include <random>

namespace {
std::mt19937& Engine() {
    static std::mt19937 rng(std::random_device{}());
    return rng;
}
}  // namespace

void GameRandom::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

int GameRandom::Range(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(Engine());
}

float GameRandom::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine());
}
