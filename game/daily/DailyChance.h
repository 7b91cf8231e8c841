#pragma once
#include <cstdint>

/// Where a daily layout draws its chance: whole numbers only, so that a layout
/// depends on its seed alone and every machine builds the same stage.
class DailyChance {
public:
    virtual ~DailyChance() = default;
    virtual void Seed(std::uint32_t seed) = 0;
    /// Whole number from lo to hi inclusive.
    virtual int Range(int lo, int hi) = 0;
};

/// The game's own chance, reseeded for each layout.
class GameChance final : public DailyChance {
public:
    void Seed(std::uint32_t seed) override;
    int Range(int lo, int hi) override;
};
