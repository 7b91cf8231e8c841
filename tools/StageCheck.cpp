/*
 * Runs the game headless on a clock that moves only with simulated frames, and turns a plan of
 * launches into a StageRun. A StageSession goes in a fixed order: construct, Boot, OpenStage, then
 * a Launch and a Fly for each launch; PlayBooted strings these steps together and scores the end.
 * StageSandbox does that in this process or hands batches to a StagePool, and SearchClear builds
 * plans on top of it. The game's singletons and random seed are shared by the whole process and
 * reset by each session, so two sessions must not be alive in it at once.
 */
#include "tools/StageCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Joystick.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/base/GameRandom.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameComponents.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "tools/StagePlans.h"
#include "tools/StagePool.h"

namespace {
// Turns counter-clockwise from up: 0 gives (0, 1), 90 gives (-1, 0) and 270 gives (1, 0), apart
// from rounding.
glm::vec2 DirectionOf(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {-std::sin(r), std::cos(r)};
}
}  // namespace

StageSession::StageSession(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                           std::uint32_t seed, bool fresh, bool memoryStore) {
    std::error_code ec;
    if (fresh) std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    // A sandbox plays as a player who answered the consent screen on an earlier
    // run: the first-launch screen would hold the kit, and its advertisements, back.
    if (fresh)
        std::ofstream(dataDir / "consent.json") << R"({"consentStatus":"Granted"})"
                                                << "\n";
    // Singletons left by an earlier session go, and chance is seeded, before the engine is built,
    // so whatever start-up draws is the same for the same seed.
    SingletonRegistry::ResetAll();
    GameRandom::Seed(seed);
    eng::EngineConfig cfg;
    cfg.contentDir = contentDir;
    cfg.dataDir = dataDir;
    cfg.storeInMemory = memoryStore;
    // The engine reads its real time from clock_, which only Frame moves, so a slow machine plays
    // the same run as a fast one. The lambda keeps this pointer; the session must therefore stay
    // where it was built.
    cfg.realClock = [this] { return clock_; };
    engine_ = std::make_unique<eng::Engine>(cfg);
}

StageSession::~StageSession() {
    // The quit runs while the engine and the singletons both still exist. The registry is reset
    // last, so nothing torn down with the engine finds it emptied already.
    if (engine_) engine_->ApplicationQuit();
    engine_.reset();
    SingletonRegistry::ResetAll();
}

void StageSession::Frame() {
    // The clock moves first and by the same step as the engine, so code that reads real time
    // inside this frame already sees the frame's end.
    clock_ += eng::Engine::kHeadlessFrame;
    engine_->Frame(eng::Engine::kHeadlessFrame);
    if (!shotDir.empty()) MaybeShoot();
}

void StageSession::MaybeShoot() {
    const float now = static_cast<float>(eng::Time::TimeSinceStart());
    if (now < nextShot_ || !GetStage()) return;
    // Counted from now, not from the last due time, so a stage that opens late does not set off a
    // burst of pictures to catch up.
    nextShot_ = now + shotEvery;
    auto* rs = engine_->FindSystem<eng::RenderSystem>();
    if (!rs) return;
    char name[32];
    // Zero padding makes the names sort in time order: 3.25 seconds gives t003.25.png.
    std::snprintf(name, sizeof name, "t%06.2f.png", now);
    std::error_code ec;
    std::filesystem::create_directories(shotDir, ec);
    rs->RenderOffscreen(540, 960).SavePng((shotDir / name).string());
}

// The condition is looked at before each frame, so one that holds already costs no game time and a
// limit of 0 runs no frame at all. Wait relies on this with a condition that is never true.
bool StageSession::Until(const std::function<bool()>& cond, float limit) {
    for (float t = 0; t < limit; t += eng::Engine::kHeadlessFrame) {
        if (cond()) return true;
        Frame();
    }
    // The loop's last frame has not been looked at yet, so a condition that came true in it still
    // counts.
    return cond();
}

Stage* StageSession::GetStage() const {
    return StageManager::instance() ? StageManager::instance()->CurrentStage() : nullptr;
}

bool StageSession::Boot() {
    BootGame(*engine_);
    auto* gm = GameManager::instance();
    // The wait is in game seconds: frames run until start-up reports itself done, or five
    // simulated seconds pass.
    if (!Until([&] { return gm->initGameCalled; }, 5)) {
        problem = "start-up did not finish";
        return false;
    }
    gm->StopAllRoutines();  // no automatic first stage: this run picks its own
    // The hook sees a started game whose own routines are stopped, and its changes are in place
    // before OpenStage picks a stage.
    if (beforeStage) beforeStage();
    return true;
}

bool StageSession::OpenStage(int mode, int stageNo) {
    // The play screen's stick steers the flight; a scene without one gets a stick of its own.
    auto* play = UIManager::instance()->UiPlay();
    stick_ = play ? play->Joystick() : nullptr;
    if (!stick_) stick_ = engine_->GetScene().CreateObject("ScriptStick")->AddComponent<eng::Joystick>();
    auto* stages = StageManager::instance();
    stages->SelectMode(mode);
    stages->SetStageNo(stageNo);
    // A stage object alone is not enough: launches make sense only once the run says play is open,
    // so both are waited for.
    if (!Until([&] { return stages->CurrentStage() && stages->Run().StagePlay; }, 12)) {
        // After a timeout the stage object tells the two causes apart: if it exists, the template
        // loaded but play stayed closed.
        problem = stages->CurrentStage() ? "play never opened" : "the stage template did not load";
        return false;
    }
    if (!stages->CurrentStage()->GetPlayer()) {
        problem = "no player";
        return false;
    }
    return true;
}

void StageSession::Hold(float degrees) {
    if (stick_) stick_->Hold(DirectionOf(degrees));
}

void StageSession::Release() {
    // A zero vector stands for a stick that nobody pushes.
    if (stick_) stick_->Hold({0, 0});
}

bool StageSession::Launch(float degrees) {
    Player* player = GameManager::instance()->GetPlayer();
    if (!player || player->IsDie()) return false;
    // The stick points along the aim before the launcher fires, so the flight starts with both
    // agreeing. It stays held on return; Fly lets it go at the end.
    Hold(degrees);
    GameManager::instance()->Launcher(degrees);
    // The same test keeps Fly's loop going, so a true result here means Fly has a flight to
    // follow.
    return player->MissileMove() != nullptr;
}

void StageSession::Fly(const LaunchPlan& launch) {
    // The flight may end with the player gone (a tap that leaves the stage, say).
    eng::Ref<Player> player = GameManager::instance()->GetPlayer();
    float t = 0;
    bool steered = false;
    // The Ref is tested again on every pass, as a frame may remove the player. The 8 second cap
    // ends a flight that never lands.
    while (player && player->MissileMove() && t < 8) {
        // The turn comes before the first frame at or past steerAfter: 0 turns before any frame
        // runs, and a negative value never turns.
        if (!steered && launch.steerAfter >= 0 && t >= launch.steerAfter) {
            Hold(launch.steerAngle);
            steered = true;
        }
        Frame();
        t += eng::Engine::kHeadlessFrame;
    }
    // Without this the last direction would still be held while the scene settles before the next
    // launch.
    Release();
}

StageSandbox::StageSandbox(std::filesystem::path contentDir, std::filesystem::path dataDir)
    : content_(std::move(contentDir)), data_(std::move(dataDir)) {}

// Defaulted here because the header only declares StagePool, and destroying or moving its
// unique_ptr needs the full type.
StageSandbox::~StageSandbox() = default;
StageSandbox::StageSandbox(StageSandbox&&) noexcept = default;
StageSandbox& StageSandbox::operator=(StageSandbox&&) noexcept = default;

namespace {
/// What a play records when the game would not start.
StageRun BootFailed(const StageSession& session) {
    // placed stays false, which is how SearchClear knows not to go on.
    StageRun run;
    run.problem = session.problem;
    run.seconds = eng::Time::TimeSinceStart();
    return run;
}
}  // namespace

StageRun StageSandbox::Play(int mode, int stageNo, const std::vector<LaunchPlan>& plan) const {
    // PlayMany with no workers calls Play on a sandbox that has none either, so the two never call
    // each other in circles.
    if (workers > 0) return PlayMany({{mode, stageNo, plan, seed}}).front();
    eng::LogCapture quiet(std::getenv("RH_STAGE_LOG") != nullptr);  // RH_STAGE_LOG=1 shows the run's log
    // An emptied data folder and an in-memory store keep one play's progress out of the next.
    StageSession session(content_, data_, seed, true, true);
    session.beforeStage = beforeStage;
    if (!session.Boot()) return BootFailed(session);
    return PlayBooted(session, mode, stageNo, plan);
}

std::vector<StageRun> StageSandbox::PlayMany(const std::vector<PlayJob>& jobs) const {
    if (workers <= 0) {
        std::vector<StageRun> runs;
        // A second sandbox takes each job's seed, since this one is const. Its workers stay at 0,
        // so each Play boots a game here.
        StageSandbox one(content_, data_);
        one.beforeStage = beforeStage;
        for (const auto& job : jobs) {
            one.seed = job.seed;
            runs.push_back(one.Play(job.mode, job.stage, job.plan));
        }
        return runs;
    }
    // Made at the first batch that has workers and kept for later ones. beforeStage is handed over
    // only then, so set it before that batch.
    if (!pool_) pool_ = std::make_unique<StagePool>(content_, data_, beforeStage);
    return pool_->Play(jobs, workers);
}

StageRun PlayBooted(StageSession& session, int mode, int stageNo, const std::vector<LaunchPlan>& plan) {
    StageRun run;
    if (const char* shots = std::getenv("RH_STAGE_SHOTS")) session.shotDir = shots;  // pictures of the run
    if (const char* every = std::getenv("RH_STAGE_SHOT_EVERY")) session.shotEvery = std::strtof(every, nullptr);
    if (!session.OpenStage(mode, stageNo)) {
        run.problem = session.problem;
        run.seconds = eng::Time::TimeSinceStart();
        return run;
    }
    Stage* stage = session.GetStage();
    run.placed = true;
    // A player looks before the first launch; the characters' start windows pass meanwhile.
    session.Wait(1.0f);
    run.enemies = static_cast<int>(stage->Enemies().size());
    if (run.enemies == 0) run.problem = "no enemies";
    // An entry that has become null counts as dead too, because the enemy object may be gone by
    // the time of the count.
    auto dead = [&] {
        int n = 0;
        for (auto& e : stage->Enemies())
            if (!e || e->isDie) ++n;
        return n;
    };
    for (const auto& launch : plan) {
        if (stage->IsResult()) break;
        if (!session.Launch(launch.angle)) break;
        // Counts only launches that took off, so it can end below the plan's size; SearchClear
        // uses that to drop plans whose last launch never happened.
        ++run.launches;
        session.Fly(launch);
        // Let the scene settle a little before the next aim, as a player would.
        session.Until([&] { return stage->IsResult(); }, 0.5f);
    }
    session.Until([&] { return stage->IsResult(); }, 12);
    // A clear counts only once recorded: a death during the clear wait turns it into a fail.
    const bool cleared = stage->IsResult() && stage->ClearRating() >= 0;
    session.Wait(cleared ? 0.0f : 0.5f);
    run.enemiesDead = dead();
    // Dead enemies are left out, as enemiesDead covers them. A living one with 40 of 100 hit
    // points left adds 60.
    for (auto& e : stage->Enemies())
        if (e && !e->isDie && e->MaxHp() > 0) run.damage += e->MaxHp() - e->Hp();
    for (auto* body : session.GetEngine().GetScene().FindObjectsOfType<eng::Rigidbody2D>(true)) {
        const glm::vec2 p = body->Position();
        for (float v : {p.x, p.y, body->Rotation()}) {
            // The raw bits go into the hash, so the smallest drift in a position or rotation
            // shows. The order of the bodies matters as well.
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            run.stateHash = (run.stateHash ^ bits) * 1099511628211ull;
        }
    }
    run.cleared = cleared;
    // A run that gets no result in time is neither cleared nor failed, and Better ranks it above a
    // fail.
    run.failed = stage->IsResult() && !cleared;
    run.rating = stage->ClearRating();
    run.seconds = eng::Time::TimeSinceStart();
    return run;
}

std::vector<LaunchPlan> ParsePlan(const std::string& text) {
    std::vector<LaunchPlan> plan;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        LaunchPlan l;
        try {
            // stof stops at the first character that is no part of a number, so "300~240@50" gives
            // angle 300, then 240 from after the tilde, then 50 hundredths, which is 0.5 seconds.
            // Without the @ the turn comes at 0.
            l.angle = std::stof(word);
            if (auto t = word.find('~'); t != std::string::npos) {
                l.steerAngle = std::stof(word.substr(t + 1));
                const auto at = word.find('@');
                l.steerAfter = at == std::string::npos ? 0 : std::stof(word.substr(at + 1)) / 100;
            }
        } catch (const std::exception&) {
            // One bad word empties the whole plan, so a caller never plays half of it.
            return {};
        }
        plan.push_back(l);
    }
    return plan;
}

// Writes what ParsePlan reads, rounded to whole degrees and hundredths of a second: 300 turning to
// 240 after 0.5 seconds, then 270, gives "300~240@50 270". Finer values do not survive the round
// trip.
std::string FormatPlan(const std::vector<LaunchPlan>& plan) {
    std::string s;
    for (const auto& l : plan) {
        if (!s.empty()) s += ' ';
        s += std::to_string(static_cast<int>(std::lround(l.angle)));
        if (l.steerAfter >= 0)
            s += "~" + std::to_string(static_cast<int>(std::lround(l.steerAngle))) + "@" +
                 std::to_string(static_cast<int>(std::lround(l.steerAfter * 100)));
    }
    return s;
}

const char* StoredPlanOf(int mode, int stage) {
    for (const auto& p : kStagePlans)
        if (p.mode == mode && p.stage == stage) return p.plan;
    return nullptr;
}

// Works on a session that goes on afterwards, so it reports only whether the stage cleared and
// leaves the game running for its caller.
bool PlayStoredPlan(StageSession& s, int mode, int stageNo) {
    auto* stages = StageManager::instance();
    stages->SelectMode(mode);
    stages->SetStageNo(stageNo);
    if (!s.Until([&] { return stages->CurrentStage() && stages->Run().StagePlay; }, 12)) return false;
    Stage* stage = s.GetStage();
    s.Wait(1.0f);
    const char* plan = StoredPlanOf(mode, stageNo);
    // A stage with no stored plan makes no launches and just waits for a result.
    for (const auto& launch : ParsePlan(plan ? plan : "")) {
        if (stage->IsResult() || !s.Launch(launch.angle)) break;
        s.Fly(launch);
        s.Until([&] { return stage->IsResult(); }, 0.5f);
    }
    s.Until([&] { return stage->IsResult(); }, 12);
    s.Wait(3.0f);  // the clear's gold flies to the counter
    return stage->IsResult() && stage->ClearRating() >= 0;
}

namespace {
// Order of merit: a clear, then more launches left, then not having failed, then more enemies
// dead, then more damage. Equal runs give false, so the search keeps the one it found first.
bool Better(const StageRun& a, const StageRun& b) {
    if (a.cleared != b.cleared) return a.cleared;
    if (a.cleared) return a.rating > b.rating;
    if (a.failed != b.failed) return !a.failed;  // a fail (a bystander or the player killed) ends the search
    if (a.enemiesDead != b.enemiesDead) return a.enemiesDead > b.enemiesDead;
    return a.damage > b.damage;
}
}  // namespace

namespace {
/// Plays each plan of a batch, a worker's share at a time, until stop holds for a run; the runs
/// played, in order (the same runs, whatever the workers, as playing them one by one).
std::vector<StageRun> PlayUntil(const StageSandbox& sandbox, int mode, int stage,
                                const std::vector<std::vector<LaunchPlan>>& plans,
                                const std::function<bool(const StageRun&)>& stop) {
    std::vector<StageRun> runs;
    // Four workers get batches of 8. With none the batch is a single plan, so nothing is played
    // past the one that stops the search.
    const size_t chunk = std::max<size_t>(1, static_cast<size_t>(sandbox.workers) * 2);
    for (size_t first = 0; first < plans.size();) {
        std::vector<PlayJob> jobs;
        for (size_t i = first; i < plans.size() && jobs.size() < chunk; ++i)
            jobs.push_back({mode, stage, plans[i], sandbox.seed});
        first += jobs.size();
        for (auto& r : sandbox.PlayMany(jobs)) {
            runs.push_back(std::move(r));
            // Later runs of the same batch were played but are dropped, which keeps the result the
            // same for any number of workers.
            if (stop(runs.back())) return runs;
        }
    }
    return runs;
}
}  // namespace

// Greedy search: each round keeps the plan so far and adds the one launch that gives the best run.
// Earlier launches are never changed, so a stage may have a clear that this does not find.
StageSearch SearchClear(const StageSandbox& sandbox, int mode, int stage, int launches) {
    StageSearch result;
    std::vector<LaunchPlan> plan;
    // A play without launches shows whether the stage opens at all, and gives the deaths and
    // damage that the first launch has to beat.
    result.best = sandbox.Play(mode, stage, {});
    if (!result.best.placed) return result;
    for (int k = 0; k < launches; ++k) {
        std::vector<LaunchPlan> candidates;
        for (int a = 0; a < 360; a += 10) candidates.push_back({static_cast<float>(a)});
        StageRun bestHere;
        LaunchPlan bestLaunch;
        bool found = false;
        auto tryAll = [&](const std::vector<LaunchPlan>& list) {
            std::vector<std::vector<LaunchPlan>> plans;
            for (const auto& c : list) {
                plans.push_back(plan);
                plans.back().push_back(c);
            }
            // PlayUntil asks about the runs in plan order, once each, so a plain counter matches
            // every run to its candidate.
            size_t i = 0;
            PlayUntil(sandbox, mode, stage, plans, [&](const StageRun& r) {
                const LaunchPlan& c = list[i];
                const auto& p = plans[i++];
                // The new launch never took off, so this run says nothing about it.
                if (r.launches < static_cast<int>(p.size())) return false;
                if (!found || Better(r, bestHere)) {
                    bestHere = r;
                    bestLaunch = c;
                    found = true;
                }
                // With three launches allowed, a clear on the first (k is 0) can leave at most 2,
                // on the second 1.
                return r.cleared && r.rating == launches - 1 - k;  // cannot do better with this launch
            });
        };
        tryAll(candidates);
        // result.best is still the round before, so these are the numbers a new launch must
        // improve on.
        const int deadBefore = result.best.enemiesDead;
        const float damageBefore = result.best.damage;
        if (!found || (!bestHere.cleared && bestHere.enemiesDead <= deadBefore && bestHere.damage <= damageBefore)) {
            // Nothing straight helps: aim, then turn once during the flight.
            std::vector<LaunchPlan> steered;
            for (int a = 0; a < 360; a += 30)
                for (float after : {0.25f, 0.45f})
                    for (int b = 0; b < 360; b += 30)
                        if (b != a) steered.push_back({static_cast<float>(a), after, static_cast<float>(b)});
            // 264 more plans: 12 aims, 2 turn times and 11 other directions. bestHere carries
            // over, so a turned launch replaces the best straight one only by beating it.
            tryAll(steered);
        }
        if (!found) break;
        plan.push_back(bestLaunch);
        result.best = bestHere;
        result.plan = plan;
        // A clear needs no more launches, and after a fail there is no play left to add one to.
        if (bestHere.cleared || bestHere.failed) break;
    }
    return result;
}

std::vector<std::pair<int, int>> TableStages(const std::filesystem::path& contentDir, std::string* error,
                                             std::vector<int>* groups) {
    std::vector<std::pair<int, int>> stages;
    eng::LogCapture quiet;
    SingletonRegistry::ResetAll();
    {
        // The inner block destroys the engine before the registry is reset below, the same order
        // as in a session's destructor.
        eng::EngineConfig cfg;
        cfg.contentDir = contentDir;
        eng::Engine engine(cfg);
        RegisterGameComponents();
        auto* tables = TableManager::instance();
        bool loaded = false;
        tables->LoadGameTable([&] { loaded = true; });
        // Read straight after the call with no frame run between, so this counts on the callback
        // coming before LoadGameTable returns.
        if (loaded) {
            for (const auto& [mode, rows] : tables->ModeInfos())
                for (size_t i = 0; i < rows.size(); ++i) {
                    // Stage numbers start at 1: the first row of a mode is its stage 1. groups
                    // grows in the same step, so one index fits both lists.
                    stages.emplace_back(mode, static_cast<int>(i) + 1);
                    if (groups) groups->push_back(rows[i].group);
                }
        } else if (error) {
            *error = tables->LoadError();
        }
        engine.ApplicationQuit();
    }
    SingletonRegistry::ResetAll();
    return stages;
}
