#include "tools/StageDifficulty.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "tools/StagePlans.h"

namespace {
constexpr float kTurnTimes[] = {0.15f, 0.25f, 0.45f, 0.7f};
// Bounds a finished game keeps; the report flags what is past them.
constexpr int kMostStagesOneMove = 5;
constexpr int kMostStraightClears = 2;
constexpr double kMostGroupCorrelation = -0.3;

std::string Describe(const LaunchPlan& l) {
    return FormatPlan({l});
}

float Wrap(float degrees) {
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

std::string Serialise(const StageReport& r) {
    std::string bits;
    for (auto c : r.probeClears) bits += c ? '1' : '0';
    std::string fails;
    for (const auto& f : r.nudgeFails) fails += (fails.empty() ? "" : "|") + f;
    std::ostringstream out;
    out << r.mode << '\t' << r.stage << '\t' << r.group << '\t' << r.storedLaunches << '\t' << r.storedClears << '\t'
        << r.nudges << '\t' << (bits.empty() ? "-" : bits) << '\t' << (fails.empty() ? "-" : fails) << '\t'
        << (r.problem.empty() ? "-" : r.problem) << '\n';
    return out.str();
}

bool Deserialise(const std::string& line, StageReport& r) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) f.push_back(cell);
    if (f.size() != 9) return false;
    try {
        r.mode = std::stoi(f[0]);
        r.stage = std::stoi(f[1]);
        r.group = std::stoi(f[2]);
        r.storedLaunches = std::stoi(f[3]);
        r.storedClears = f[4] == "1";
        r.nudges = std::stoi(f[5]);
    } catch (const std::exception&) {
        return false;
    }
    if (f[6] != "-")
        for (char c : f[6]) r.probeClears.push_back(c == '1');
    if (f[7] != "-") {
        std::istringstream fails(f[7]);
        for (std::string one; std::getline(fails, one, '|');) r.nudgeFails.push_back(one);
    }
    if (f[8] != "-") r.problem = f[8];
    return true;
}

std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
        for (size_t k = i; k <= j; ++k) rank[order[k]] = mean;
        i = j + 1;
    }
    return rank;
}
}  // namespace

std::vector<LaunchPlan> DifficultyProbes() {
    std::vector<LaunchPlan> probes;
    for (int a = 0; a < 360; a += 5) probes.push_back({static_cast<float>(a)});
    for (int a = 0; a < 360; a += 30)
        for (int b = 0; b < 360; b += 30)
            if (b != a)
                for (float t : kTurnTimes) probes.push_back({static_cast<float>(a), t, static_cast<float>(b)});
    return probes;
}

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
            if (plan[i].steerAfter < 0) continue;
            add(i, "turn " + sign, [&](LaunchPlan& l) { l.steerAngle = Wrap(l.steerAngle + s * degrees); });
            add(i, "turn time " + sign,
                [&](LaunchPlan& l) { l.steerAfter = std::max(0.0f, l.steerAfter + s * seconds); });
        }
    }
    return nudges;
}

int StageReport::StraightClears() const {
    int n = 0;
    for (size_t i = 0; i < probeClears.size() && i < kStraightProbes; ++i) n += probeClears[i];
    return n;
}

int StageReport::GridClears() const {
    int n = 0;
    for (size_t i = kStraightProbes; i < probeClears.size(); ++i) n += probeClears[i];
    return n;
}

int StageReport::Ease() const {
    return StraightClears() + GridClears() - std::max(0, storedLaunches - 1);
}

StageReport MeasureStage(const StageSandbox& sandbox, int mode, int stage, int group,
                         const std::vector<std::uint32_t>& seeds) {
    StageReport r;
    r.mode = mode;
    r.stage = stage;
    r.group = group;
    StageSandbox s = sandbox;
    s.seed = seeds.empty() ? StageSession::kDefaultSeed : seeds.front();
    for (const auto& probe : DifficultyProbes()) {
        const StageRun run = s.Play(mode, stage, {probe});
        if (!run.placed) {
            r.problem = run.problem;
            r.probeClears.clear();
            return r;
        }
        r.probeClears.push_back(run.cleared ? 1 : 0);
    }
    const char* stored = StoredPlanOf(mode, stage);
    const std::vector<LaunchPlan> plan = ParsePlan(stored ? stored : "");
    r.storedLaunches = static_cast<int>(plan.size());
    if (plan.empty()) return r;
    auto clearsUnderEvery = [&](const std::vector<LaunchPlan>& p, std::uint32_t* failedSeed) {
        for (auto seed : seeds) {
            s.seed = seed;
            if (!s.Play(mode, stage, p).cleared) {
                if (failedSeed) *failedSeed = seed;
                return false;
            }
        }
        return true;
    };
    r.storedClears = clearsUnderEvery(plan, nullptr);
    for (const auto& n : ToleranceNudges(plan)) {
        ++r.nudges;
        std::uint32_t seed = 0;
        if (!clearsUnderEvery(n.plan, &seed))
            r.nudgeFails.push_back(n.what + " (" + FormatPlan(n.plan) + ", seed " + std::to_string(seed) + ")");
    }
    return r;
}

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
    if (saa == 0 || sbb == 0) return 0;
    return sab / std::sqrt(saa * sbb);
}

namespace {
/// Measures the stages in worker processes (each its own game and data folder), in stage order.
std::vector<StageReport> MeasureAll(const StageSandbox& sandbox, const std::vector<std::pair<int, int>>& stages,
                                    const std::vector<int>& groups, const std::vector<size_t>& chosen,
                                    const std::vector<std::uint32_t>& seeds, int jobs) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rubberhook-difficulty-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::fflush(stdout);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = ::fork();
        if (pid < 0) break;
        if (pid > 0) {
            workers.push_back(pid);
            continue;
        }
        StageSandbox own = sandbox;
        own.SetDataDir(dir / ("data-" + std::to_string(w)));
        std::ofstream out(dir / ("worker-" + std::to_string(w)));
        for (size_t k = static_cast<size_t>(w); k < chosen.size(); k += static_cast<size_t>(jobs)) {
            const auto [mode, stage] = stages[chosen[k]];
            out << Serialise(MeasureStage(own, mode, stage, groups[chosen[k]], seeds)) << std::flush;
            std::fprintf(stderr, "measured %d_%d\n", mode, stage);
        }
        out.close();
        std::_Exit(0);
    }
    for (pid_t pid : workers) ::waitpid(pid, nullptr, 0);
    std::map<std::pair<int, int>, StageReport> byStage;
    for (int w = 0; w < static_cast<int>(workers.size()); ++w) {
        std::ifstream in(dir / ("worker-" + std::to_string(w)));
        for (std::string line; std::getline(in, line);) {
            StageReport r;
            if (Deserialise(line, r)) byStage[{r.mode, r.stage}] = r;
        }
    }
    std::filesystem::remove_all(dir, ec);
    std::vector<StageReport> reports;
    for (size_t i : chosen) {
        auto it = byStage.find(stages[i]);
        StageReport r;
        r.mode = stages[i].first;
        r.stage = stages[i].second;
        r.group = groups[i];
        if (it == byStage.end())
            r.problem = "a worker did not report it";
        else
            r = it->second;
        reports.push_back(r);
    }
    return reports;
}
}  // namespace

int PrintDifficultyReport(const StageSandbox& sandbox, const std::vector<std::pair<int, int>>& stages,
                          const std::vector<int>& groups, const std::string& only,
                          const std::vector<std::uint32_t>& seeds, int jobs) {
    // only: one stage ("1_9") or several separated by commas; empty for all.
    std::vector<size_t> chosen;
    const std::string list = "," + only + ",";
    for (size_t i = 0; i < stages.size(); ++i)
        if (only.empty() || list.find("," + std::to_string(stages[i].first) + "_" + std::to_string(stages[i].second) +
                                      ",") != std::string::npos)
            chosen.push_back(i);
    const std::vector<StageReport> reports = MeasureAll(sandbox, stages, groups, chosen, seeds,
                                                        std::max(1, std::min(jobs, static_cast<int>(chosen.size()))));
    const std::vector<LaunchPlan> probes = DifficultyProbes();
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
        const bool tooOpen = !opener && r.StraightClears() > kMostStraightClears;
        std::printf("%d_%-5d %2d%-7s %-6d %-14s %-24s %d\n", r.mode, r.stage, r.StraightClears(), tooOpen ? " !" : "",
                    r.GridClears(), plan.c_str(), window.c_str(), r.Ease());
        for (const auto& f : r.nudgeFails) std::printf("          window: %s\n", f.c_str());
        past = past || tooOpen || !r.storedClears || !r.nudgeFails.empty();
    }

    std::printf("\ncurve: Spearman's rank correlation of ease with the stage's place in its group (at most %.1f)\n",
                kMostGroupCorrelation);
    std::map<std::pair<int, int>, std::pair<std::vector<double>, std::vector<double>>> perGroup;
    for (const auto& r : reports) {
        if (!r.problem.empty()) continue;
        auto& [place, ease] = perGroup[{r.mode, r.group}];
        place.push_back(static_cast<double>(r.stage));
        ease.push_back(r.Ease());
    }
    for (const auto& [key, series] : perGroup) {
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
        for (const auto& r : reports) n += p < r.probeClears.size() && r.probeClears[p];
        if (n > 0) counts.emplace_back(n, p);
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < counts.size() && k < 12; ++k) {
        const auto [n, p] = counts[k];
        std::string which;
        for (const auto& r : reports)
            if (p < r.probeClears.size() && r.probeClears[p])
                which += (which.empty() ? "" : " ") + std::to_string(r.mode) + "_" + std::to_string(r.stage);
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
    StageSandbox s = sandbox;
    auto clears = [&](const std::vector<LaunchPlan>& p) {
        for (auto seed : seeds) {
            s.seed = seed;
            if (!s.Play(mode, stage, p).cleared) return false;
        }
        return true;
    };
    std::printf("%d_%d %s: where each value may move and the plan still clears under every seed\n", mode, stage,
                FormatPlan(plan).c_str());
    bool holds = true;
    // Walks out from the plan's value one step at a time until a run fails, on each side.
    auto scan = [&](const std::string& what, float step, int steps, auto set) {
        int lo = 0, hi = 0;
        for (int k = 1; k <= steps; ++k) {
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
    if (!clears(plan)) {
        std::printf("  the plan itself fails\n");
        return 1;
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string n = "launch " + std::to_string(i + 1);
        holds = scan(n + " aim", 1, 12, [&](auto& p, float d) { p[i].angle = Wrap(p[i].angle + d); }) >= 5 && holds;
        if (plan[i].steerAfter < 0) continue;
        holds = scan(n + " turn", 1, 12, [&](auto& p, float d) { p[i].steerAngle = Wrap(p[i].steerAngle + d); }) >= 5 &&
                holds;
        holds = scan(n + " turn time", 0.02f, 10,
                     [&](auto& p, float d) { p[i].steerAfter = std::max(0.0f, p[i].steerAfter + d); }) >= 5 &&
                holds;
    }
    std::printf("  %s\n",
                holds ? "holds 5 degrees and 0.1 s everywhere" : "narrower than 5 degrees or 0.1 s somewhere");
    return holds ? 0 : 1;
}
