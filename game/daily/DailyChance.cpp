/*
 * Passes seeding and drawing straight to GameRandom and holds no state itself.
 */
#include "game/daily/DailyChance.h"

#include "game/base/GameRandom.h"

void GameChance::Seed(std::uint32_t seed) {
    GameRandom::Seed(seed);
}

int GameChance::Range(int lo, int hi) {
    return GameRandom::Range(lo, hi);
}
