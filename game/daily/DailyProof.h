#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/daily/DailyDate.h"

/// What the checker found for a day: which candidate is offered and how it was cleared.
/// Kept by date in the data folder, so a day is proven once.
struct DailyProof {
    DailyDate date;
    int version = 0;         ///< the generator's version it was proven with
    int candidate = 0;       ///< the candidate offered
    int tried = 0;           ///< candidates generated until one was proven
    int launches = 0;        ///< fewest launches the search found (the card's difficulty)
    int straightClears = 0;  ///< of 36 straight single aims, how many clear it
    std::string plan;        ///< the launches found, as the checker writes them
    double seconds = 0;      ///< time the proof took

    /// The file of a day in a cache folder.
    static std::filesystem::path FileOf(const std::filesystem::path& folder, const DailyDate& date);
    /// The day's proof, when one of this generator version is there and reads whole; a damaged
    /// one is logged and treated as absent (the day is proven again).
    static std::optional<DailyProof> Read(const std::filesystem::path& folder, const DailyDate& date);
    /// Written beside and renamed into place, so a reader never sees half a file.
    bool Write(const std::filesystem::path& folder) const;
    std::string ToJson() const;
};
