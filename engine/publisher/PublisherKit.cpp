/*
 * Plays the part of a rewarded-ad service inside the game, with consent, reachability and an event
 * log. Construction layers the settings and reads the kept consent answer; after that BeginFrame
 * drives everything. It asks for consent, marks the kit initialised, ends the countdown, then runs
 * the timers that loads, shows and late rewards queue through After. An ad must be loaded before
 * it can be shown, and showing it uses the load up. Settings stay live in config_, so loads and
 * shows follow changes made while the game runs.
 */
#include "engine/publisher/PublisherKit.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/base/FileIO.h"
#include "engine/content/RecordReader.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/Network.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
// The instance built last. The destructor clears it only while it still points at the dying kit,
// so destroying an older kit leaves a newer one current.
PublisherKit* g_current = nullptr;
constexpr int kLoadErrorNoFill = 204;
constexpr int kDisplayErrorInternal = -1;

double Now() {
    return Time::RealtimeSinceStartup();
}

/// A settings file is small: anything larger is no settings file.
constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// Lays one settings text over c. LoadConfig calls it for the content first and the data folder
// second, which lets the later text win.
void ApplyConfig(const std::string& text, const std::string& name, AdsConfig& c) {
    const RecordRead read = ReadRecord(text, c, name, "ads", true);
    if (!read.parseError.empty())
        Log::Error("PublisherKit: {} is not valid JSON ({}); keeping the other settings", name, read.parseError);
}

void ReadConfig(const std::filesystem::path& file, AdsConfig& c) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read below; only a truly absent file is passed over in silence.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
    std::string why;
    const auto text = ReadSmallFile(file, kMaxConfigBytes, &why);
    if (!text) {
        Log::Error("PublisherKit: {}; keeping the other settings", why);
        return;
    }
    ApplyConfig(*text, file.string(), c);
}

// The match is exact: "granted" in lower case is not a known answer.
bool KnownConsent(const std::string& status) {
    return status == PublisherKit::CONSENT_GRANTED || status == PublisherKit::CONSENT_DENIED ||
           status == PublisherKit::CONSENT_NOT_ASKED;
}
}  // namespace

void AdsConfig::Describe(Fields& f) {
    f("network", network);
    f("loadFailures", loadFailures);
    f("displayFails", displayFails);
    f("loadSeconds", loadSeconds);
    f("countdownSeconds", countdownSeconds);
    f("autoClose", autoClose);
    f("rewardAfterCloseSeconds", rewardAfterCloseSeconds);
    f("adUnitId", adUnitId);
    f("consentStatus", consentStatus);
    f("gdprApplies", gdprApplies);
}

std::string AdReward::ToString() const {
    return "Reward: " + std::to_string(amount) + " " + label;
}

// An empty dataDir leaves both consentFile_ and analyticsFile_ empty, so answers last for this run
// only and events are not written.
PublisherKit::PublisherKit(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
    g_current = this;
    LoadConfig(contentDir, dataDir);
    if (!dataDir.empty()) analyticsFile_ = dataDir / "analytics.jsonl";
}

PublisherKit::~PublisherKit() {
    if (g_current == this) g_current = nullptr;
}

void PublisherKit::LoadConfig(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
    if (!contentDir.empty()) {
        // Through the content's own checks: a link may not lead out of the content folder.
        if (const auto text = Resources::ReadTextIn(contentDir, "Config/ads.json"))
            ApplyConfig(*text, "Config/ads.json", config_);
    }
    if (!dataDir.empty()) ReadConfig(dataDir / "ads.json", config_);
    if (dataDir.empty()) return;
    consentFile_ = dataDir / "consent.json";
    ReadConsent();
}

// Settles consentStatus and consentAnswered_ from the kept file. A kept "Denied" gives that status
// and counts as answered, while a kept "Unknown" is a valid status that still leaves the player to
// be asked where the rules apply.
void PublisherKit::ReadConsent() {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(consentFile_, ec))) {
        // Never answered: a first launch. Where the rules apply the player is asked.
        if (config_.gdprApplies) config_.consentStatus = CONSENT_NOT_ASKED;
        return;
    }
    // An answer that cannot be read is no answer: the player is asked again, never taken as granting.
    std::string why;
    const auto text = ReadSmallFile(consentFile_, kMaxConfigBytes, &why);
    std::string status;
    if (text) {
        // With exceptions turned off, broken JSON yields a discarded value that fails is_object,
        // so it ends up as an empty status.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object() && json.contains("consentStatus") && json["consentStatus"].is_string())
            status = json["consentStatus"].get<std::string>();
        // Set ahead of the check and logged only if status stays empty; an unknown word replaces
        // it with a message quoting that word.
        why = consentFile_.string() + " holds no consent answer";
    }
    if (KnownConsent(status)) {
        config_.consentStatus = status;
        consentAnswered_ = status != CONSENT_NOT_ASKED;
        return;
    }
    if (!status.empty()) why = fmt::format("{} holds an unknown consent answer \"{}\"", consentFile_.string(), status);
    Log::Error("PublisherKit: {}; consent counts as not asked yet", why);
    config_.consentStatus = CONSENT_NOT_ASKED;
}

void PublisherKit::ShowConsentScreen() {
    consentShowing_ = true;
    Log::Info("PublisherKit: consent screen (now {})", config_.consentStatus);
}

// The answer takes effect in memory before the write, so a failed write still lets the next
// BeginFrame initialise the kit, and only a later run loses the answer.
void PublisherKit::AnswerConsent(bool granted) {
    consentShowing_ = false;
    consentAnswered_ = true;
    config_.consentStatus = granted ? CONSENT_GRANTED : CONSENT_DENIED;
    Log::Info("PublisherKit: consent answered, now {}", config_.consentStatus);
    if (consentFile_.empty()) return;
    // Whole or not at all: a kill while it is written leaves the earlier answer.
    std::string why;
    if (!WriteFileWhole(consentFile_, nlohmann::json{{"consentStatus", config_.consentStatus}}.dump() + "\n", &why))
        Log::Error("PublisherKit: the consent answer could not be kept ({})", why);
}

PublisherKit* PublisherKit::Current() {
    return g_current;
}
bool PublisherKit::IsInitialized() {
    return g_current && g_current->initialized_;
}

// Queues an action for BeginFrame. Even a delay of 0 does not run it inside this call, which keeps
// callbacks out of the caller's own stack.
void PublisherKit::After(double seconds, std::function<void()> action) {
    timers_.push_back({Now() + seconds, std::move(action)});
}

void PublisherKit::BeginFrame() {
    // A first launch where the consent rules apply asks before the kit starts.
    const bool mustAsk = config_.gdprApplies && !consentAnswered_;
    // consentShowing_ keeps the screen from being opened again on each frame while the player
    // decides.
    if (!initialized_ && !hold_ && mustAsk && !consentShowing_) ShowConsentScreen();
    if (!initialized_ && !hold_ && !mustAsk) {
        initialized_ = true;
        Log::Info("PublisherKit: initialised");
        // The list is moved out first because an action may call back into the kit. With
        // initialized_ already true, an action handed over from inside this loop runs at once
        // instead of growing the list.
        auto pending = std::move(whenInitialized_);
        whenInitialized_.clear();
        for (auto& a : pending) a();
    }
    // granted_ lets this happen once per ad. An ad closed early has showing_ false and never gets
    // here, so it earns nothing.
    if (showing_ && !granted_ && Now() >= showEndsAt_) {
        granted_ = true;
        // A negative delay means the reward is told now, while the ad is still up; otherwise
        // CloseAd queues it. The empty braces give the default AdReward, 1 coins.
        if (config_.rewardAfterCloseSeconds < 0 && show_.onReceivedReward) show_.onReceivedReward(config_.adUnitId, {});
        if (config_.autoClose) CloseAd();
    }
    // Due timers, in order; an action may add more.
    const double now = Now();
    // Due entries leave timers_ before any of them runs, so an action may call After without
    // disturbing the walk; what it adds waits for the next frame. They run in the order they were
    // added, not by due time.
    std::vector<Timed> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) t.action();
}

void PublisherKit::RunWhenMediationInitialized(std::function<void()> action) {
    if (initialized_)
        action();
    else
        whenInitialized_.push_back(std::move(action));
}

// A request made while an ad is ready or loading is dropped, and neither of its callbacks is
// called.
void PublisherKit::LoadRewardedAd(const RewardedLoadRequest& request) {
    if (ready_ || loading_) return;
    loading_ = true;
    After(config_.loadSeconds, [this, request] {
        loading_ = false;
        // Judged when the timer fires, so a network lost during the wait fails the load. With
        // loadFailures at 2, two loads fail and the third can succeed; -1 is never counted down
        // and fails each time.
        const bool fail = !IsNetworkReachable() || config_.loadFailures != 0;
        if (config_.loadFailures > 0) --config_.loadFailures;
        if (fail) {
            if (request.onLoadFailed) request.onLoadFailed(config_.adUnitId, kLoadErrorNoFill);
            return;
        }
        ready_ = true;
        if (request.onLoaded) request.onLoaded(config_.adUnitId);
    });
}

void PublisherKit::ShowRewardedAd(const RewardedShowRequest& request, int) {
    show_ = request;
    if (!ready_ || config_.displayFails || showing_) {
        After(0, [this] {
            if (show_.onFailedToDisplay) show_.onFailedToDisplay(config_.adUnitId, kDisplayErrorInternal);
        });
        return;
    }
    // Using up ready_ here means another LoadRewardedAd is needed before the next show.
    ready_ = false;
    showing_ = true;
    granted_ = false;
    showEndsAt_ = Now() + config_.countdownSeconds;
    After(0, [this] {
        if (show_.onDisplayed) show_.onDisplayed(config_.adUnitId);
    });
}

bool PublisherKit::IsNetworkReachable() const {
    return config_.network && Network::IsReachable();
}

// Stays at 0 once the countdown has run out, until the ad is closed.
float PublisherKit::AdSecondsLeft() const {
    return showing_ ? static_cast<float>(std::max(0.0, showEndsAt_ - Now())) : 0.0f;
}

void PublisherKit::CloseAd() {
    if (!showing_) return;
    showing_ = false;
    // onHidden may start another show, which overwrites show_ and granted_, so both are copied
    // first. showing_ is already false by then, so a nested CloseAd returns at once.
    const bool granted = granted_;
    auto request = show_;
    if (request.onHidden) request.onHidden(config_.adUnitId);
    if (granted && config_.rewardAfterCloseSeconds >= 0)
        After(config_.rewardAfterCloseSeconds, [this, request] {
            if (request.onReceivedReward) request.onReceivedReward(config_.adUnitId, {});
        });
}

// Appends one JSON object per line, keys in the order set here: an event "level_up" with level 3
// at 12.5 seconds becomes {"time":12.5,"event":"level_up","params":{"level":"3"}}.
void PublisherKit::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["event"] = name;
    line["params"] = params;
    if (analyticsFile_.empty()) return;
    if (!analytics_.is_open()) {
        // Closing a stream does not reset its error flags, so those of an earlier failure are
        // dropped before the file is tried again.
        analytics_.clear();
        // A pipe there would block the game for good, a folder fails every time.
        if (std::string why; !WritableFileKind(analyticsFile_, &why)) {
            if (!analyticsFailed_)
                Log::Error(
                    "PublisherKit: analytics cannot be written ({}); event \"{}\" and those after it are lost "
                    "until it can",
                    why, name);
            analyticsFailed_ = true;
            return;
        }
        analytics_.open(analyticsFile_, std::ios::app);
    }
    analytics_ << line.dump() << '\n';
    // Pushes the line out now, so a full disk shows in good() for this event rather than a later
    // one.
    analytics_.flush();
    if (analytics_.good()) {
        analyticsFailed_ = false;
        return;
    }
    // Said once per stretch of failures; the next event tries the file afresh.
    if (!analyticsFailed_)
        Log::Error(
            "PublisherKit: analytics cannot be written to {}; event \"{}\" and those after it are lost until "
            "it can",
            analyticsFile_.string(), name);
    analyticsFailed_ = true;
    // Closing makes is_open false, which sends the next event through the file check and a new
    // open.
    analytics_.close();
}

void PublisherKit::LogRewardedVideoEnded(const std::map<std::string, std::string>& extra) {
    LogEvent(kRewardedVideoEndedEvent, extra);
}

}  // namespace eng
