/*
 * Measures how hard stages are by playing a fixed list of probe plans on a StageSandbox, and
 * prints the findings with marks where a bound is passed. The probes' order ties the code
 * together: straight aims come first, one-turn plans after them, and probeClears keeps one entry
 * per probe at the same index. MeasureStage plays a stage's probes, its stored plan and small
 * changes to that plan in one batch. PrintDifficultyReport then compares stages with each other,
 * while PrintPlanWindow looks closely at a single plan. Both printers return 1 when something is
 * out of bounds and 0 otherwise, fit for an exit code.
 */
#include "tools/StageDifficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <sstream>

#include "tools/StagePlans.h"

namespace {
// Seconds into the flight. The report's heading spells these four out, so a change here needs one
// there.
constexpr float kTurnTimes[] = {0.15f, 0.25f, 0.45f, 0.7f};
// Bounds a finished game keeps; the report flags what is past them.
constexpr int kMostStagesOneMove = 5;
// Not applied to the first two stages of a mode.
constexpr int kMostStraightClears = 2;
// Ease should fall as the stage number rises, so a group's correlation must be at or below this:
// -0.5 passes, -0.1 is flagged.
constexpr double kMostGroupCorrelation = -0.3;

std::string Describe(const LaunchPlan& l) {
    return FormatPlan({l});
}

float Wrap(float degrees) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -5 becomes
    // 355, and 362 becomes 2.
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

// Ranks from 1 for the smallest value. Equal values share the mean of the places they fill: 10,
// 20, 20, 30 gives 1, 2.5, 2.5, 4.
std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        // i and j are the first and last 0-based places of a run of equal values; for places 1 and
        // 2 this gives 2.5.
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
        for (size_t k = i; k <= j; ++k) rank[order[k]] = mean;
        i = j + 1;
    }
    return rank;
}
}  // namespace

std::vector<LaunchPlan> DifficultyProbes() {
    std::vector<LaunchPlan> probes;
    // 72 straight aims. They must stay first and match kStraightProbes, because StraightClears and
    // GridClears split the results at that index.
    for (int a = 0; a < 360; a += 5) probes.push_back({static_cast<float>(a)});
    // 528 one-turn plans: 12 aims, 11 other directions and 4 times. Turning to the aim itself is
    // left out, as that is a straight launch again.
    for (int a = 0; a < 360; a += 30)
        for (int b = 0; b < 360; b += 30)
            if (b != a)
                for (float t : kTurnTimes) probes.push_back({static_cast<float>(a), t, static_cast<float>(b)});
    return probes;
}

// Each nudge is the whole plan with one value moved one way. A straight launch gives 2 and a
// steered one 6, so "300~240@50 270" gives 8.
std::vector<PlanNudge> ToleranceNudges(const std::vector<LaunchPlan>& plan, float degrees, float seconds) {
    std::vector<PlanNudge> nudges;
    auto add = [&](size_t i, const std::string& what, auto change) {
        PlanNudge n{"launch " + std::to_string(i + 1) + " " + what, plan};
        change(n.plan[i]);
        nudges.push_back(std::move(n));
    };
    for (size_t i = 0; i < plan.size(); ++i) {
        for (float s : {-1.0f, 1.0f}) {
            const std::string sign = s < 0 ? "-" : "+";
            add(i, "aim " + sign, [&](LaunchPlan& l) { l.angle = Wrap(l.angle + s * degrees); });
            // A straight launch has no turn to move, and adding to its negative time could switch
            // steering on.
            if (plan[i].steerAfter < 0) continue;
            add(i, "turn " + sign, [&](LaunchPlan& l) { l.steerAngle = Wrap(l.steerAngle + s * degrees); });
            // The time stops at 0 because a negative one means no steering: 0.05 less 0.1 seconds
            // gives a turn at once, not a straight flight.
            add(i, "turn time " + sign,
                [&](LaunchPlan& l) { l.steerAfter = std::max(0.0f, l.steerAfter + s * seconds); });
        }
    }
    return nudges;
}

int StageReport::StraightClears() const {
    int n = 0;
    // Entries are 1 or 0, so the sum is a count. The size test covers a report whose probes were
    // cleared after a problem.
    for (size_t i = 0; i < probeClears.size() && i < kStraightProbes; ++i) n += probeClears[i];
    return n;
}

int StageReport::GridClears() const {
    int n = 0;
    for (size_t i = kStraightProbes; i < probeClears.size(); ++i) n += probeClears[i];
    return n;
}

int StageReport::Ease() const {
    // Every stored launch past the first makes the stage one point harder: 2 straight clears, 5
    // grid clears and a plan of 3 launches give 5. The max keeps a stage without a plan from
    // gaining a point.
    return StraightClears() + GridClears() - std::max(0, storedLaunches - 1);
}

StageReport MeasureStage(const StageSandbox& sandbox, int mode, int stage, int group,
                         const std::vector<std::uint32_t>& seeds) {
    StageReport r;
    r.mode = mode;
    r.stage = stage;
    r.group = group;
    const std::uint32_t first = seeds.empty() ? StageSession::kDefaultSeed : seeds.front();
    const char* stored = StoredPlanOf(mode, stage);
    const std::vector<LaunchPlan> plan = ParsePlan(stored ? stored : "");
    r.storedLaunches = static_cast<int>(plan.size());
    const std::vector<PlanNudge> nudges = plan.empty() ? std::vector<PlanNudge>{} : ToleranceNudges(plan);
    // Every play of the stage in one batch, so the workers stay busy: the probes under the first
    // seed, then the stored plan and each nudge of it under every seed.
    std::vector<PlayJob> jobs;
    for (const auto& probe : DifficultyProbes()) jobs.push_back({mode, stage, {probe}, first});
    // The stored plan's runs begin here, one per seed, followed by each nudge's in the same way.
    // With 600 probes and 3 seeds the plan is at 600 to 602, the first nudge at 603 and the second
    // at 606.
    const size_t planAt = jobs.size();
    if (!plan.empty()) {
        for (auto seed : seeds) jobs.push_back({mode, stage, plan, seed});
        for (const auto& n : nudges)
            for (auto seed : seeds) jobs.push_back({mode, stage, n.plan, seed});
    }
    const std::vector<StageRun> runs = sandbox.PlayMany(jobs);
    for (size_t i = 0; i < planAt && i < runs.size(); ++i) {
        if (!runs[i].placed) {
            r.problem = runs[i].problem.empty() ? "the stage did not open" : runs[i].problem;
            // One probe that could not open its stage spoils the counts, so the partial results go
            // and only the problem is reported.
            r.probeClears.clear();
            return r;
        }
        r.probeClears.push_back(runs[i].cleared ? 1 : 0);
    }
    if (plan.empty()) return r;
    // Gives the first seed under which the runs from this index did not clear, or 0 when all did.
    // As 0 means success, a failing seed of 0 is reported as 1. A run absent from the results
    // counts as not cleared.
    auto firstFailure = [&](size_t at) -> std::uint32_t {
        for (size_t k = 0; k < seeds.size(); ++k)
            if (at + k >= runs.size() || !runs[at + k].cleared) return seeds[k] == 0 ? 1 : seeds[k];
        return 0;
    };
    r.storedClears = firstFailure(planAt) == 0;
    for (size_t n = 0; n < nudges.size(); ++n) {
        ++r.nudges;
        // Nudge n sits n + 1 blocks after planAt, since the first block belongs to the unchanged
        // plan.
        if (const std::uint32_t seed = firstFailure(planAt + (n + 1) * seeds.size()))
            r.nudgeFails.push_back(nudges[n].what + " (" + FormatPlan(nudges[n].plan) + ", seed " +
                                   std::to_string(seed) + ")");
    }
    return r;
}

// The filter is a comma-separated list and one match is enough: "1,2_3,3_g2" picks all of mode 1,
// stage 3 of mode 2 and group 2 of mode 3. Words must match exactly, so a space after a comma
// spoils the word.
bool StageFilterPicks(const std::string& filter, int mode, int stage, int group) {
    if (filter.empty()) return true;
    const std::string m = std::to_string(mode);
    std::istringstream in(filter);
    for (std::string word; std::getline(in, word, ',');)
        if (word == m || word == m + "_" + std::to_string(stage) || word == m + "_g" + std::to_string(group))
            return true;
    return false;
}

// The ordinary correlation taken on ranks, so only the order of the values counts and ties are
// handled. Places 1, 2, 3 against ease 9, 5, 1 give rank sums of -2, 2 and 2, hence -1.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size() || a.size() < 2) return 0;
    const std::vector<double> ra = Ranks(a), rb = Ranks(b);
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n;
    const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    // With all values equal on one side there is no spread to divide by. The 0 lies above the
    // group bound, so a group whose ease never changes is flagged.
    if (saa == 0 || sbb == 0) return 0;
    return sab / std::sqrt(saa * sbb);
}

int PrintDifficultyReport(const StageSandbox& sandbox, const std::vector<std::pair<int, int>>& stages,
                          const std::vector<int>& groups, const std::string& only,
                          const std::vector<std::uint32_t>& seeds) {
    std::vector<size_t> chosen;
    // groups is read at the same index as stages, so the two lists must run in step, as
    // TableStages fills them.
    for (size_t i = 0; i < stages.size(); ++i)
        if (StageFilterPicks(only, stages[i].first, stages[i].second, groups[i])) chosen.push_back(i);
    std::vector<StageReport> reports;
    for (size_t i : chosen) {
        reports.push_back(MeasureStage(sandbox, stages[i].first, stages[i].second, groups[i], seeds));
        // Progress goes to stderr, so the report on stdout can be redirected without it.
        std::fprintf(stderr, "measured %d_%d\n", stages[i].first, stages[i].second);
    }
    const std::vector<LaunchPlan> probes = DifficultyProbes();
    // Whatever is not a straight aim is a one-turn plan, so the heading follows the probe list if
    // it grows.
    const int gridProbes = static_cast<int>(probes.size()) - kStraightProbes;
    bool past = false;

    std::printf(
        "\nstraight: of %d straight aims (every 5 degrees), how many clear; grid: of %d one-turn plans\n"
        "(launch every 30 degrees, turn to another 30-degree angle at 0.15/0.25/0.45/0.7 s), how many\n"
        "clear with three stars; window: the stored plan with each aim and turn moved 5 degrees and\n"
        "each turn time 0.1 s either way, under every seed; ease = straight + grid - (plan launches - 1).\n\n",
        kStraightProbes, gridProbes);
    std::printf("%-7s %-9s %-6s %-14s %-24s %s\n", "stage", "straight", "grid", "plan (stars)", "window", "ease");
    for (const auto& r : reports) {
        if (!r.problem.empty()) {
            std::printf("%d_%-5d %s\n", r.mode, r.stage, r.problem.c_str());
            past = true;
            continue;
        }
        // The stars drop by one with each launch: a plan of 1 shows 3 and a plan of 3 shows 1.
        std::string plan = r.storedLaunches == 0
                               ? "none"
                               : std::to_string(r.storedLaunches) + " (" + std::to_string(4 - r.storedLaunches) + ")" +
                                     (r.storedClears ? "" : " FAILS");
        std::string window = r.storedLaunches == 0 ? "-"
                             : r.nudgeFails.empty()
                                 ? "holds (" + std::to_string(r.nudges) + " nudges)"
                                 : std::to_string(r.nudgeFails.size()) + " of " + std::to_string(r.nudges) + " fail";
        // The first two stages of a mode teach the launch: any aim near the enemy may clear them.
        const bool opener = r.stage <= 2;
        // Straight aims only; a stage's grid clears are held to a bound further down, across
        // stages.
        const bool tooOpen = !opener && r.StraightClears() > kMostStraightClears;
        std::printf("%d_%-5d %2d%-7s %-6d %-14s %-24s %d\n", r.mode, r.stage, r.StraightClears(), tooOpen ? " !" : "",
                    r.GridClears(), plan.c_str(), window.c_str(), r.Ease());
        // Which aims clear, so an author sees the line to close rather than only how many there are.
        std::string aims;
        for (size_t i = 0; i < r.probeClears.size() && i < kStraightProbes; ++i)
            if (r.probeClears[i]) aims += (aims.empty() ? "" : " ") + Describe(probes[i]);
        if (!aims.empty()) std::printf("          straight: %s\n", aims.c_str());
        // With stages picked, the one-turn moves that clear each too: the shots its layout must close.
        std::string moves;
        // The test on only sits in the loop's condition, so a report on all stages skips this
        // longer list.
        for (size_t i = kStraightProbes; !only.empty() && i < r.probeClears.size(); ++i)
            if (r.probeClears[i]) moves += (moves.empty() ? "" : " ") + Describe(probes[i]);
        if (!moves.empty()) std::printf("          grid: %s\n", moves.c_str());
        for (const auto& f : r.nudgeFails) std::printf("          window: %s\n", f.c_str());
        past = past || tooOpen || !r.storedClears || !r.nudgeFails.empty();
    }

    std::printf("\ncurve: Spearman's rank correlation of ease with the stage's place in its group (at most %.1f)\n",
                kMostGroupCorrelation);
    // Keyed by mode and group together, since two modes may use the same group number. Each entry
    // holds two lists in step: stage numbers and their ease.
    std::map<std::pair<int, int>, std::pair<std::vector<double>, std::vector<double>>> perGroup;
    for (const auto& r : reports) {
        if (!r.problem.empty()) continue;
        auto& [place, ease] = perGroup[{r.mode, r.group}];
        place.push_back(static_cast<double>(r.stage));
        ease.push_back(r.Ease());
    }
    for (const auto& [key, series] : perGroup) {
        // Two points always give -1, 1 or 0, so a trend needs at least three stages.
        if (series.first.size() < 3) continue;  // one stage measured alone makes no curve
        const double rho = RankCorrelation(series.first, series.second);
        const bool bad = rho > kMostGroupCorrelation;
        std::printf("  mode %d group %d: %+.2f%s\n", key.first, key.second, rho, bad ? "  (does not fall)" : "");
        past = past || bad;
    }

    std::printf(
        "\nmany stages: the one-turn plans (and straight aims) that clear the most stages with three stars "
        "(at most %d)\n",
        kMostStagesOneMove);
    std::vector<std::pair<int, size_t>> counts;
    for (size_t p = 0; p < probes.size(); ++p) {
        int n = 0;
        // A stage with a problem has no probe results, so the size test leaves it out of the
        // count.
        for (const auto& r : reports) n += p < r.probeClears.size() && r.probeClears[p];
        if (n > 0) counts.emplace_back(n, p);
    }
    // The stable sort keeps plans with equal counts in probe order, so the same results print the
    // same list.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < counts.size() && k < 12; ++k) {
        const auto [n, p] = counts[k];
        std::string which;
        for (const auto& r : reports)
            if (p < r.probeClears.size() && r.probeClears[p])
                which += (which.empty() ? "" : " ") + std::to_string(r.mode) + "_" + std::to_string(r.stage);
        // A straight aim that clears many stages is listed but not flagged; the bound is for the
        // one-turn plans behind it in the probe list.
        const bool bad = n > kMostStagesOneMove && p >= kStraightProbes;
        std::printf("  %-12s %2d%s  %s\n", Describe(probes[p]).c_str(), n, bad ? " !" : "", which.c_str());
        past = past || bad;
    }
    std::fflush(stdout);
    return past ? 1 : 0;
}

int PrintPlanWindow(const StageSandbox& sandbox, int mode, int stage, const std::vector<LaunchPlan>& plan,
                    const std::vector<std::uint32_t>& seeds) {
    if (plan.empty()) {
        std::printf("%d_%d: no plan\n", mode, stage);
        return 1;
    }
    // Plays the plan under all seeds in one batch, so workers can share them, and a single failure
    // is enough to reject it.
    auto clears = [&](const std::vector<LaunchPlan>& p) {
        std::vector<PlayJob> jobs;
        for (auto seed : seeds) jobs.push_back({mode, stage, p, seed});
        for (const auto& run : sandbox.PlayMany(jobs))
            if (!run.cleared) return false;
        return true;
    };
    std::printf("%d_%d %s: where each value may move and the plan still clears under every seed\n", mode, stage,
                FormatPlan(plan).c_str());
    bool holds = true;
    // Walks out from the plan's value one step at a time until a run fails, on each side.
    auto scan = [&](const std::string& what, float step, int steps, auto set) {
        // Steps that held on each side, counted without a gap: the walk stops at the first failure
        // even if a value further out would clear again. With step 1, 3 down and 7 up print a
        // centre of +2, the shift that would put the plan mid-window, and 3 is returned.
        int lo = 0, hi = 0;
        for (int k = 1; k <= steps; ++k) {
            // Each step starts from the original plan, so offsets do not add up from one step to
            // the next.
            auto p = plan;
            set(p, -step * static_cast<float>(k));
            if (!clears(p)) break;
            lo = k;
        }
        for (int k = 1; k <= steps; ++k) {
            auto p = plan;
            set(p, step * static_cast<float>(k));
            if (!clears(p)) break;
            hi = k;
        }
        std::printf("  %-18s -%-6g +%-6g centre %+g\n", what.c_str(),
                    static_cast<double>(step * static_cast<float>(lo)),
                    static_cast<double>(step * static_cast<float>(hi)),
                    static_cast<double>(step * static_cast<float>(hi - lo) / 2));
        return std::min(lo, hi);
    };
    // Checked before any walk, as a window around a failing plan means nothing.
    if (!clears(plan)) {
        std::printf("  the plan itself fails\n");
        return 1;
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string n = "launch " + std::to_string(i + 1);
        // scan stands left of the && so that it runs and prints even after an earlier value came
        // out too narrow. Five steps of one degree on the worse side are needed.
        holds = scan(n + " aim", 1, 12, [&](auto& p, float d) { p[i].angle = Wrap(p[i].angle + d); }) >= 5 && holds;
        if (plan[i].steerAfter < 0) continue;
        holds = scan(n + " turn", 1, 12, [&](auto& p, float d) { p[i].steerAngle = Wrap(p[i].steerAngle + d); }) >= 5 &&
                holds;
        // Steps are 0.02 seconds, so the 5 required make 0.1 seconds and the 10 tried reach 0.2.
        // As in ToleranceNudges, the time stops at 0 to keep the turn.
        holds = scan(n + " turn time", 0.02f, 10,
                     [&](auto& p, float d) { p[i].steerAfter = std::max(0.0f, p[i].steerAfter + d); }) >= 5 &&
                holds;
    }
    std::printf("  %s\n",
                holds ? "holds 5 degrees and 0.1 s everywhere" : "narrower than 5 degrees or 0.1 s somewhere");
    return holds ? 0 : 1;
}
