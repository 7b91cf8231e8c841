#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/daily/DailyProof.h"

namespace eng {
class ChildProcess;
class Image;
class Text;
}  // namespace eng

/// The lobby's daily card: today's stage, how few launches clear it, the player's best
/// stars for it and the streak of days cleared. A day not yet proven is proven by a
/// short child process of the game beside the frame, started once the card has been on
/// screen for a frame (a start that goes straight on to a stage asks for none); the card
/// says it is building the stage meanwhile.
class UIDailyCard : public eng::Component {
    RH_COMPONENT(UIDailyCard)
public:
    UIDailyCard();
    ~UIDailyCard() override;
    void Describe(eng::Fields& f) override;
    void OnEnable() override;
    void Update() override;

    /// Reads today's proof (asking for one when there is none) and shows what is known.
    void Refresh();
    void Play_OnClick();

    /// Where proofs are kept: "daily" in the data folder.
    static std::filesystem::path CacheFolder();
    /// The program proving a day: the game sets its own binary; unset, no day is proven.
    static std::filesystem::path& Prover();
    /// Set for a windowless run, whose frames do not follow the clock: the card waits for the
    /// proof (up to proofWaitSeconds) instead of letting the game run on past it while it says
    /// it is building.
    static bool& WaitForProof();
    /// Today, 20270131-style; tests fix it (0: the clock's day).
    static int& TodayOverride();
    static int Today();
    /// Plays a proven day's stage.
    static bool PlayDay(const DailyProof& proof);
    /// The day's proof, proving it now (waiting for the child) when there is none; for --daily.
    static std::optional<DailyProof> ProveNow(int day);

    bool Ready() const { return proof_.has_value(); }

    /// seconds a windowless run waits for the day's proof before the card shows the day unproven
    float proofWaitSeconds = 30;
    const std::optional<DailyProof>& Proof() const { return proof_; }

private:
    static std::vector<std::string> ProverArgs(const DailyDate& date);
    void StartProof();
    void AwaitProof();
    void Show();

    /// the day's date, with the launches the stage is proven to clear in once it is built
    eng::Ref<eng::Text> text_Sub;
    eng::Ref<eng::Text> text_Streak;  ///< "STREAK n": the days cleared in a row up to this one
    eng::Ref<eng::Text> text_Status;  ///< shown while the day's stage is being built, or when none could be built
    /// the day's stars, in order: star i shows once the day's saved rating reaches i (none before a clear)
    std::vector<eng::Ref<eng::SceneObject>> stars;
    eng::Ref<eng::SceneObject> play;  ///< the play button, shown once the day's stage is ready
    std::optional<DailyProof> proof_;
    std::unique_ptr<eng::ChildProcess> child_;
    int day_ = 0;
    bool failed_ = false;
    bool wantProof_ = false;     ///< the day has no proof yet; one is asked for once a frame has shown
    long long shownFrame_ = -1;  ///< the frame the card last came on screen
    float clockCheckIn_ = 0;
};
