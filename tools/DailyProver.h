#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/daily/DailyProof.h"
#include "tools/StageCheck.h"

/// How one candidate of a day fared.
struct DailyCandidate {
    int candidate = 0;
    int straightClears = 0;  ///< of 36 straight single aims
    int launches = 0;        ///< fewest the search found; 0 when it found none
    std::string plan;
    std::string verdict;  ///< "offered", "too easy", "not cleared", ...
    double seconds = 0;
};

struct DailyDay {
    bool proven = false;
    DailyProof proof;  ///< the candidate offered, when proven
    std::vector<DailyCandidate> candidates;
};

/// Proves a day's stage the way a player could clear it: up to the stage's three launches,
/// each a straight aim every 10 degrees or an aim every 30 degrees with one turn of the
/// stick in flight. A candidate is offered once a plan clears it, played again from a
/// fresh start; one that more than 2 of the 36 straight aims clear is too easy.
class DailyProver {
public:
    DailyProver(std::filesystem::path contentDir, std::filesystem::path scratchDir);
    DailyDay Prove(const DailyDate& date);
    /// Plays a plan on a day's candidate from a fresh start, as the game would.
    StageRun Play(const DailyDate& date, int candidate, const std::vector<LaunchPlan>& plan) const;
    /// Writes a picture of the candidate as the player first sees it.
    bool Shoot(const DailyDate& date, int candidate, const std::filesystem::path& png) const;

    static constexpr int FAN_AIMS = 36;
    static constexpr int MAX_STRAIGHT_CLEARS = 2;

private:
    DailyCandidate Try(const DailyDate& date, int candidate);
    std::filesystem::path content_, scratch_;
};
