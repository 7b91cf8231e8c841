/*
 * Shows the day's stage on the lobby card and has a child process prove it when no stored proof is
 * found. Refresh reads the proof from the cache folder and sets wantProof_; Update later turns
 * that request into StartProof, notices when the child has ended and calls Refresh again to pick
 * up the result. day_, proof_, failed_ and child_ carry the state between these steps, and Show
 * draws from them. ProveNow does the same work in one blocking call without a card, and PlayDay
 * turns a proof into a running stage.
 */
#include "game/ui/UIDailyCard.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/platform/ChildProcess.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyGenerator.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShow.h"

namespace {
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
}

// Defined here because the header only forward-declares eng::ChildProcess, and destroying the
// unique_ptr child_ needs the complete type.
UIDailyCard::UIDailyCard() = default;
UIDailyCard::~UIDailyCard() = default;

void UIDailyCard::Describe(eng::Fields& f) {
    f("text_Sub", text_Sub);
    f("text_Streak", text_Streak);
    f("text_Status", text_Status);
    f("stars", stars);
    f("play", play);
    f("proofWaitSeconds", proofWaitSeconds);
    f.Handler("Play_OnClick", [this](int) { Play_OnClick(); });
}

std::filesystem::path UIDailyCard::CacheFolder() {
    auto* engine = eng::Engine::Current();
    // Without an engine, or with no data folder configured, proofs go to the system's temporary
    // folder instead.
    if (engine && !engine->Config().dataDir.empty()) return engine->Config().dataDir / "daily";
    return std::filesystem::temp_directory_path() / "rubberhook-daily";
}

// Returns a reference to one path shared by all cards, so the game sets it by assigning to the
// call's result.
std::filesystem::path& UIDailyCard::Prover() {
    static std::filesystem::path prover;
    return prover;
}

bool& UIDailyCard::WaitForProof() {
    static bool wait = false;
    return wait;
}

int& UIDailyCard::TodayOverride() {
    static int day = 0;
    return day;
}

int UIDailyCard::Today() {
    return TodayOverride() != 0 ? TodayOverride() : DailyDate::Today().ToNumber();
}

std::vector<std::string> UIDailyCard::ProverArgs(const DailyDate& date) {
    // The child gets the same cache folder that DailyProof::Read is given here, so both processes
    // must agree on it for a proof to be found.
    std::vector<std::string> args{"--prove-daily", date.ToString(), "--daily-cache", CacheFolder().string()};
    if (auto* res = eng::Resources::Current()) {
        args.push_back("--content-dir");
        args.push_back(res->Root().string());
    }
    return args;
}

void UIDailyCard::OnEnable() {
    shownFrame_ = eng::Time::FrameCount();
    Refresh();
}

void UIDailyCard::Refresh() {
    // A day that could not be proven is not tried again until the next day.
    if (Today() != day_) failed_ = false;
    // day_ is updated after the comparison above, which needs the old day to know whether to
    // forget a failure.
    day_ = Today();
    const auto date = DailyDate::FromNumber(day_);
    proof_ = date ? DailyProof::Read(CacheFolder(), *date) : std::nullopt;
    // With no prover set the day counts as failed at once, so the card reports that there is no
    // stage and the message is logged once for the day.
    if (!proof_ && date && !failed_ && Prover().empty()) {
        eng::Log::Info("UIDailyCard: no program to prove the stage of {} with", date->ToString());
        failed_ = true;
    }
    // A child still running holds back a new request, even if it was started for the previous day.
    // When it ends, Update calls Refresh again, and that call can ask for the new day's proof.
    wantProof_ = !proof_ && date && !failed_ && !(child_ && child_->Running());
    Show();
}

void UIDailyCard::StartProof() {
    // Cleared before anything can fail, so one request leads to one start and Update does not come
    // back here on the next frame.
    wantProof_ = false;
    const auto date = DailyDate::FromNumber(day_);
    if (!date) return;
    child_ = std::make_unique<eng::ChildProcess>();
    std::error_code ec;
    // The folder has to exist before the child's log is opened in it. An error here is not
    // checked; a child that does not start is handled below.
    std::filesystem::create_directories(CacheFolder(), ec);
    if (!child_->Start(Prover(), ProverArgs(*date), CacheFolder() / "prove.log")) {
        failed_ = true;
        child_.reset();
        Show();
        return;
    }
    eng::Log::Info("UIDailyCard: proving the stage of {}", date->ToString());
    if (WaitForProof()) AwaitProof();
}

// Blocks the calling frame until the child ends or proofWaitSeconds have passed. It needs child_
// to be set, which StartProof has done by the time it calls this.
void UIDailyCard::AwaitProof() {
    const auto date = DailyDate::FromNumber(day_).value_or(DailyDate());
    const std::string log = (CacheFolder() / "prove.log").string();
    if (!child_->WaitFor(proofWaitSeconds)) {
        eng::Log::Error("UIDailyCard: the stage of {} was not proven within {} s; it is shown unproven (see {})",
                        date.ToString(), proofWaitSeconds, log);
        child_.reset();  // stops it
        failed_ = true;
        Show();
        return;
    }
    if (child_->ExitCode() != 0) {
        eng::Log::Error("UIDailyCard: the stage of {} could not be proven (see {})", date.ToString(), log);
        failed_ = true;
    }
    child_.reset();
    // failed_ is already set when the child reported an error, so this Refresh does not ask for
    // the same day again.
    Refresh();
}

void UIDailyCard::Show() {
    auto* user = UserDataManager::instance();
    const auto date = DailyDate::FromNumber(day_).value_or(DailyDate());
    // Months count from 1 and the table from 0, so day 20270131 takes kMonths[0] and reads "JAN
    // 31".
    const std::string when = fmt::format("{} {}", kMonths[date.Month() - 1], date.Day());
    if (proof_) {
        // For that day a proof with 1 launch gives "JAN 31 - clear it in 1 launch", and one with 3
        // gives "3 launches".
        UIShow::Text(text_Sub.get(), fmt::format("{} - clear it in {} launch{}", when, proof_->launches,
                                                 proof_->launches == 1 ? "" : "es"));
        UIShow::Set(text_Status.get(), false);
        UIShow::Set(play, true);
    } else {
        UIShow::Text(text_Sub.get(), when);
        UIShow::Text(text_Status.get(), failed_ ? "NO STAGE TODAY, SORRY" : "BUILDING TODAY'S STAGE...");
        UIShow::Set(text_Status.get(), true);
        UIShow::Set(play, false);
    }
    const int rate = user ? user->Daily().Rate(day_) : -1;
    // A rate of 2 shows stars 0, 1 and 2, and -1 shows none. The index is cast to int because an
    // unsigned comparison would turn -1 into a huge number and light every star.
    for (size_t i = 0; i < stars.size(); ++i) UIShow::Set(stars[i], static_cast<int>(i) <= rate);
    const int streak = user ? user->Daily().Streak(day_) : 0;
    UIShow::Text(text_Streak.get(), fmt::format("STREAK {}", streak));
}

void UIDailyCard::Update() {
    // The prover starts once the lobby has stood for two frames with no loading overlay over
    // it: the first frames are not held up, and a start on its way to a stage (whose overlay
    // closes the frame after the lobby came on) asks for nothing.
    const auto* ui = UIManager::instance();
    // With shownFrame_ at 100, the first frame that passes this test is 102.
    if (wantProof_ && eng::Time::FrameCount() > shownFrame_ + 1 && !(ui && ui->Loading().Shown())) {
        StartProof();
        return;
    }
    // Picks up a child that ended since the last frame. Its exit code must be read before child_
    // is reset, and the reset keeps this branch from running again on every later frame.
    if (child_ && child_->Started() && !child_->Running() && !proof_) {
        if (child_->ExitCode() != 0) {
            eng::Log::Error("UIDailyCard: the stage of day {} could not be proven (see {})", day_,
                            (CacheFolder() / "prove.log").string());
            failed_ = true;
        }
        child_.reset();
        Refresh();
        return;
    }
    // Past midnight the card turns to the new day.
    clockCheckIn_ -= eng::Time::UnscaledDeltaTime();
    // The date is compared about once a second, in unscaled time, so a changed time scale does not
    // delay the turn to the new day.
    if (clockCheckIn_ > 0) return;
    clockCheckIn_ = 1.0f;
    if (Today() != day_) Refresh();
}

void UIDailyCard::Play_OnClick() {
    if (!proof_) return;
    PlayDay(*proof_);
}

bool UIDailyCard::PlayDay(const DailyProof& proof) {
    // The proof carries a date and a candidate rather than the stage, so the stage is generated
    // again here and must come out as it did when it was proven.
    const DailyStage stage = DailyGenerator::Generate(proof.date, proof.candidate);
    auto stageTemplate = eng::Template::FromText(stage.templateText, "Daily/" + proof.date.ToString());
    if (!stageTemplate) {
        eng::Log::Error("UIDailyCard: the stage of {} did not build", proof.date.ToString());
        return false;
    }
    eng::Log::Info("UIDailyCard: daily stage {} (candidate {})", proof.date.ToString(), proof.candidate);
    // The template is moved into the stage manager and must not be used here afterwards.
    StageManager::instance()->PlayDaily(proof.date.ToNumber(), std::move(stageTemplate));
    return true;
}

std::optional<DailyProof> UIDailyCard::ProveNow(int day) {
    const auto date = DailyDate::FromNumber(day);
    if (!date) return std::nullopt;
    if (auto proof = DailyProof::Read(CacheFolder(), *date)) return proof;
    eng::ChildProcess child;
    // The order matters: the wait is reached only if a prover is set and the child has started.
    if (Prover().empty() || !child.Start(Prover(), ProverArgs(*date), CacheFolder() / "prove.log") ||
        child.Wait() != 0) {
        eng::Log::Error("UIDailyCard: the stage of {} could not be proven", date->ToString());
        return std::nullopt;
    }
    // An exit code of 0 is not taken as the proof itself; the result is read from the cache and
    // may still be empty.
    return DailyProof::Read(CacheFolder(), *date);
}
