/*
 * Searches for a short launch plan that clears a generated daily stage, and settles on the first
 * candidate that passes. Prove hands the candidates in order to Try, which searches on one reused
 * Bench and then confirms the plan through Play in a new sandbox. The stage reaches the game
 * through StageManager's SetDaily, called from a beforeStage hook that has to be set before the
 * session opens or plays. Shoot opens a candidate the same way, only to save a picture of it.
 */
#include "tools/DailyProver.h"

#include <chrono>

#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/daily/DailyGenerator.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"

namespace {
using Clock = std::chrono::steady_clock;

// The search, the confirming play and the picture each generate the stage anew here, so a proof
// relies on the same date and candidate giving the same text.
std::shared_ptr<eng::Template> TemplateOf(const DailyDate& date, int candidate) {
    const DailyStage stage = DailyGenerator::Generate(date, candidate);
    return eng::Template::FromText(stage.templateText, "Daily/" + date.ToString());
}

/// One booted game that plays plan after plan on the same candidate, reloading it for each:
/// far quicker than a fresh start per plan. What it finds is played again from a fresh start.
class Bench {
public:
    Bench(const std::filesystem::path& content, const std::filesystem::path& scratch, const DailyDate& date,
          std::shared_ptr<eng::Template> stage)
        : session_(content, scratch) {
        session_.beforeStage = [day = date.ToNumber(), stage] { StageManager::instance()->SetDaily(day, stage); };
        open_ = session_.Open(StageManager::DAILY_MODE, 1);
        // Opening has already loaded the stage, so the first Play uses it as it is and later ones
        // reload.
        fresh_ = true;
    }
    bool Open() const { return open_; }

    StageRun Play(const std::vector<LaunchPlan>& plan) {
        StageRun run;
        auto* stages = StageManager::instance();
        if (!fresh_) {
            stages->SetStageNo(1);
            if (!session_.Until([&] { return stages->CurrentStage() && stages->Run().StagePlay; }, 12)) {
                run.problem = "the stage did not load again";
                return run;
            }
        }
        fresh_ = false;
        // Fetched after the reload, so it is the stage now in play.
        Stage* stage = session_.GetStage();
        run.placed = true;
        session_.Wait(1.0f);  // as the fresh plays do: the characters' start windows pass
        run.enemies = static_cast<int>(stage->Enemies().size());
        for (const auto& launch : plan) {
            // A decided stage or a refused launch ends the plan early, leaving run.launches below
            // the plan's size; Try relies on that count.
            if (stage->IsResult() || !session_.Launch(launch.angle)) break;
            ++run.launches;
            session_.Fly(launch);
            session_.Until([&] { return stage->IsResult(); }, 0.5f);
        }
        // Launches are left, so the stage does not end by itself: stop once nothing moves.
        session_.Until([&] { return stage->IsResult() || (AliveEnemies(stage) > 0 && stage->IsSceneAtRest()); }, 10);
        // A result with a negative rating is a failure. With no result yet, both flags stay false
        // and the run counts as undecided.
        run.cleared = stage->IsResult() && stage->ClearRating() >= 0;
        run.failed = stage->IsResult() && !run.cleared;
        run.rating = stage->ClearRating();
        run.enemiesDead = run.enemies - AliveEnemies(stage);
        // Only living enemies add damage here; the dead are already counted in enemiesDead.
        for (auto& e : stage->Enemies())
            if (e && !e->isDie && e->MaxHp() > 0) run.damage += e->MaxHp() - e->Hp();
        return run;
    }

private:
    static int AliveEnemies(const Stage* stage) {
        int n = 0;
        for (auto& e : stage->Enemies())
            if (e && !e->isDie) ++n;
        return n;
    }
    StageSession session_;
    bool open_ = false, fresh_ = false;
};

// Ranks by clear, then rating; among uncleared runs by not having failed, then kills, then damage.
// An undecided run with no kills thus beats a failed one with two. Ties give false, so the earlier
// run is kept.
bool Better(const StageRun& a, const StageRun& b) {
    if (a.cleared != b.cleared) return a.cleared;
    if (a.cleared) return a.rating > b.rating;
    if (a.failed != b.failed) return !a.failed;
    if (a.enemiesDead != b.enemiesDead) return a.enemiesDead > b.enemiesDead;
    return a.damage > b.damage;
}

// Twelve angles with five turns each make 60 launches. The last value is the second direction,
// wrapped at 360: 300 with a turn of 120 gives 60.
std::vector<LaunchPlan> SteeredLaunches() {
    std::vector<LaunchPlan> out;
    for (int a = 0; a < 360; a += 30)
        for (int turn : {60, 120, 180, 240, 300}) out.push_back({float(a), 0.3f, float((a + turn) % 360)});
    return out;
}
}  // namespace

DailyProver::DailyProver(std::filesystem::path contentDir, std::filesystem::path scratchDir)
    : content_(std::move(contentDir)), scratch_(std::move(scratchDir)) {}

// Cheap rejections come first and the confirming play last. Prove compares the verdict text with
// "offered", so that word must stay the same in both.
DailyCandidate DailyProver::Try(const DailyDate& date, int candidate) {
    DailyCandidate c;
    c.candidate = candidate;
    Bench bench(content_, scratch_, date, TemplateOf(date, candidate));
    if (!bench.Open()) {
        c.verdict = "did not open";
        return c;
    }
    // Left alone, nothing may happen: a guard that falls to its death or a bystander hurt before
    // the first launch is a stage that plays itself.
    if (const StageRun still = bench.Play({}); still.enemiesDead > 0 || still.failed || still.cleared) {
        c.verdict = "falls apart unplayed";
        return c;
    }
    // The fan of straight single aims: how many clear it, and the best single launch.
    StageRun best;
    LaunchPlan bestLaunch;
    bool any = false;
    std::vector<LaunchPlan> plan;
    for (int a = 0; a < 360; a += 10) {
        const LaunchPlan l{float(a)};
        const StageRun r = bench.Play({l});
        if (r.enemies == 0) {
            c.verdict = "no enemies";
            return c;
        }
        // The count rises only on a clear, and the candidate is dropped at the first clear past
        // the limit, without playing the remaining aims.
        if (r.cleared && ++c.straightClears > MAX_STRAIGHT_CLEARS) {
            c.verdict = "too easy";
            return c;
        }
        // The first run is taken as it is, since best still holds only defaults.
        if (!any || Better(r, best)) {
            best = r;
            bestLaunch = l;
            any = true;
        }
    }
    plan.push_back(bestLaunch);
    // Launch by launch, the launch that does most after the ones chosen; a turn in flight where
    // no straight aim does more than the plan so far.
    StageRun sofar = best;
    // The first round may swap the opening launch for a turned one; rounds two and three each add
    // a launch. A single aim that cleared skips the loop.
    for (int k = 1; k <= 3 && !sofar.cleared; ++k) {
        // Better puts undecided runs above failed ones, so a failed best means every straight aim
        // lost the stage and there is nothing to build on.
        if (sofar.failed) break;
        if (k > 1) {
            StageRun bestHere;
            LaunchPlan chosen;
            bool found = false;
            auto tryAll = [&](const std::vector<LaunchPlan>& list) {
                for (const auto& l : list) {
                    auto p = plan;
                    p.push_back(l);
                    const StageRun r = bench.Play(p);
                    // The added launch was not made, so the outcome belongs to a shorter plan: two
                    // launches planned and one made is skipped.
                    if (r.launches < static_cast<int>(p.size())) continue;
                    if (!found || Better(r, bestHere)) {
                        bestHere = r;
                        chosen = l;
                        found = true;
                    }
                    // The first clear ends the search even if a later launch might rate higher. It
                    // beats the uncleared runs before it, so it is already the chosen one.
                    if (r.cleared) return;
                }
            };
            std::vector<LaunchPlan> straight;
            for (int a = 0; a < 360; a += 10) straight.push_back({float(a)});
            tryAll(straight);
            if (!found || !Better(bestHere, sofar)) tryAll(SteeredLaunches());
            // A launch that gains nothing over the plan so far ends the search, and the candidate
            // is reported as not cleared.
            if (!found || !Better(bestHere, sofar)) break;
            plan.push_back(chosen);
            sofar = bestHere;
        } else if (sofar.enemiesDead == 0 && sofar.damage <= 0) {
            // No straight aim touches a guard: try the first launch with a turn.
            for (const auto& l : SteeredLaunches()) {
                const StageRun r = bench.Play({l});
                if (Better(r, sofar)) {
                    sofar = r;
                    // The turned launch replaces the straight one, as this is still the first
                    // launch.
                    plan = {l};
                }
                if (r.cleared) break;
            }
        }
        if (k == 1 && sofar.cleared) break;
    }
    if (!sofar.cleared) {
        c.verdict = "not cleared";
        return c;
    }
    // What a player sees: the plan from a fresh start.
    const StageRun check = Play(date, candidate, plan);
    // Stored before the check is judged, so a plan that fails from a fresh start can still be read
    // in the candidate.
    c.plan = FormatPlan(plan);
    if (!check.cleared) {
        c.verdict = "cleared only in the search";
        return c;
    }
    c.launches = check.launches;
    c.verdict = "offered";
    return c;
}

DailyDay DailyProver::Prove(const DailyDate& date) {
    DailyDay day;
    // Only whether the variable is set matters here; its value is not read.
    eng::LogCapture quiet(std::getenv("RH_STAGE_LOG") != nullptr);
    const auto start = Clock::now();
    for (int k = 0; k < DailyGenerator::MAX_CANDIDATES; ++k) {
        const auto t0 = Clock::now();
        DailyCandidate c = Try(date, k);
        c.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        day.candidates.push_back(c);
        if (c.verdict != "offered") continue;
        day.proven = true;
        day.proof.date = date;
        day.proof.version = DailyGenerator::VERSION;
        day.proof.candidate = k;
        // Candidates count from 0, so an accepted candidate 2 means three were tried.
        day.proof.tried = k + 1;
        day.proof.launches = c.launches;
        day.proof.straightClears = c.straightClears;
        day.proof.plan = c.plan;
        break;
    }
    // Written even when no candidate passed; the other proof fields then keep their defaults.
    day.proof.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return day;
}

StageRun DailyProver::Play(const DailyDate& date, int candidate, const std::vector<LaunchPlan>& plan) const {
    StageSandbox sandbox(content_, scratch_);
    sandbox.beforeStage = [day = date.ToNumber(), stage = TemplateOf(date, candidate)] {
        StageManager::instance()->SetDaily(day, stage);
    };
    return sandbox.Play(StageManager::DAILY_MODE, 1, plan);
}

bool DailyProver::Shoot(const DailyDate& date, int candidate, const std::filesystem::path& png) const {
    eng::LogCapture quiet(std::getenv("RH_STAGE_LOG") != nullptr);
    StageSession session(content_, scratch_);
    session.beforeStage = [day = date.ToNumber(), stage = TemplateOf(date, candidate)] {
        StageManager::instance()->SetDaily(day, stage);
    };
    if (!session.Open(StageManager::DAILY_MODE, 1)) return false;
    session.Wait(1.0f);
    auto* rs = session.GetEngine().FindSystem<eng::RenderSystem>();
    // False comes back when the render system is missing or the save reports failure, as it does
    // above when the stage does not open.
    return rs && rs->RenderOffscreen(540, 960).SavePng(png.string());
}
