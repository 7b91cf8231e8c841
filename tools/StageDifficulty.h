#pragma once
// The checker's difficulty report: for every stage, what single launches clear it, how
// much slack its stored plan has, and which one move clears the most stages.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/StageCheck.h"

/// The single launches every stage is tried with: straight aims every 5 degrees, then the
/// one-turn grid (launch every 30 degrees, turn to every other 30-degree angle at a few times).
std::vector<LaunchPlan> DifficultyProbes();
inline constexpr int kStraightProbes = 72;

/// The stored plan with one of its values moved by the tolerance a player may miss by.
struct PlanNudge {
    std::string what;  ///< "launch 1 angle +5", "launch 2 turn at -0.1 s"
    std::vector<LaunchPlan> plan;
};
std::vector<PlanNudge> ToleranceNudges(const std::vector<LaunchPlan>& plan, float degrees = 5, float seconds = 0.1f);

/// What one stage gave the report.
struct StageReport {
    int mode = 0, stage = 0, group = 0;
    std::string problem;
    std::vector<std::uint8_t> probeClears;  ///< per probe: 0 no, 1 cleared (one launch: three stars)
    int storedLaunches = 0;                 ///< 0: no stored plan
    bool storedClears = false;              ///< under every seed
    std::vector<std::string> nudgeFails;    ///< nudges that fail under some seed ("... seed 3")
    int nudges = 0;

    int StraightClears() const;
    int GridClears() const;
    /// How easy the stage is: the single launches that clear it, less one for each launch
    /// past the first that its stored plan needs (so two-launch stages rank below one-launch ones).
    int Ease() const;
};

StageReport MeasureStage(const StageSandbox& sandbox, int mode, int stage, int group,
                         const std::vector<std::uint32_t>& seeds);

/// Spearman's rank correlation of two equally long series (ties take their mean rank);
/// 0 when either does not vary.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

/// Whether a stage is picked by a filter of words separated by commas: "1_9" one stage, "1_g3" a
/// mode's group, "2" a whole mode; an empty filter picks every stage.
bool StageFilterPicks(const std::string& filter, int mode, int stage, int group);

/// Measures the stages (the sandbox's workers play side by side) and prints the report; returns the exit code:
/// 0, or 1 when a figure is past its bound (so a content change that spoils the curve shows).
int PrintDifficultyReport(const StageSandbox& sandbox, const std::vector<std::pair<int, int>>& stages,
                          const std::vector<int>& groups, const std::string& only,
                          const std::vector<std::uint32_t>& seeds);

/// Scans how far each aim, turn and turn time of a plan may move while it still clears under every seed.
int PrintPlanWindow(const StageSandbox& sandbox, int mode, int stage, const std::vector<LaunchPlan>& plan,
                    const std::vector<std::uint32_t>& seeds);
