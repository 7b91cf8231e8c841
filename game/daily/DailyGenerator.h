#pragma once
#include <cstdint>
#include <string>

#include "game/daily/DailyDate.h"

/// One generated candidate of a day: a stage template of the same kind as the
/// hand-made stages, and what the lobby card and the stage flow need to know of it.
struct DailyStage {
    DailyDate date;
    int candidate = 0;
    std::string templateText;  ///< the stage template, JSON
    std::string look;          ///< the group whose picture the card shows ("Mode1_Group2")
    int enemies = 0;
    int persons = 0;
    bool mechanism = false;  ///< a button or a bomb takes part
};

/// Builds a day's candidates from the game's own pieces (frame, ground, ledges,
/// crates, enemies with and without shields, bystanders, bombs, buttons). The
/// same date and candidate give the same bytes on every machine: the layout draws from
/// the game's own random source, whose ranges do not depend on the standard library.
class DailyGenerator {
public:
    /// Raised whenever a change would give an already proven day another stage:
    /// cached proofs of another version are proven again.
    static constexpr int VERSION = 3;
    /// Candidates a day may try before it settles for the last one proven.
    static constexpr int MAX_CANDIDATES = 40;

    static DailyStage Generate(const DailyDate& date, int candidate);
    /// The seed of a day's candidate: every date and candidate its own stream.
    static std::uint32_t SeedOf(const DailyDate& date, int candidate);
};
