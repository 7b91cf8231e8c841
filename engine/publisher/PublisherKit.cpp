#include "engine/publisher/PublisherKit.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/content/RecordReader.h"
#include "engine/log/Log.h"
#include "engine/platform/Network.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
PublisherKit* g_current = nullptr;
constexpr int kLoadErrorNoFill = 204;
constexpr int kDisplayErrorInternal = -1;

double Now() {
    return Time::RealtimeSinceStartup();
}

void ReadConfig(const std::filesystem::path& file, AdsConfig& c) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const RecordRead read = ReadRecord(text, c, file.string(), "ads", true);
    if (!read.parseError.empty())
        Log::Error("PublisherKit: {} is not valid JSON ({}); keeping the other settings", file.string(),
                   read.parseError);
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

PublisherKit::PublisherKit(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
    g_current = this;
    LoadConfig(contentDir, dataDir);
    if (!dataDir.empty()) analyticsFile_ = dataDir / "analytics.jsonl";
}

PublisherKit::~PublisherKit() {
    if (g_current == this) g_current = nullptr;
}

void PublisherKit::LoadConfig(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
    if (!contentDir.empty()) ReadConfig(contentDir / "Config/ads.json", config_);
    if (!dataDir.empty()) ReadConfig(dataDir / "ads.json", config_);
    if (dataDir.empty()) return;
    consentFile_ = dataDir / "consent.json";
    if (!std::filesystem::exists(consentFile_)) {
        // Never answered: a first launch, where the rules apply.
        if (config_.gdprApplies) config_.consentStatus = kConsentNotAsked;
        return;
    }
    AdsConfig kept;
    kept.consentStatus.clear();
    ReadConfig(consentFile_, kept);
    if (kept.consentStatus == kConsentGranted || kept.consentStatus == kConsentDenied) {
        config_.consentStatus = kept.consentStatus;
        consentAnswered_ = true;
        return;
    }
    // An answer that cannot be read is no answer: ask again rather than assume one.
    Log::Error("PublisherKit: {} holds no answer the kit knows; the player will be asked again", consentFile_.string());
    if (config_.gdprApplies) config_.consentStatus = kConsentNotAsked;
}

void PublisherKit::ShowConsentScreen() {
    consentShowing_ = true;
    Log::Info("PublisherKit: consent screen (now {})", config_.consentStatus);
}

void PublisherKit::AnswerConsent(bool granted) {
    consentShowing_ = false;
    consentAnswered_ = true;
    config_.consentStatus = granted ? kConsentGranted : kConsentDenied;
    Log::Info("GDPR Status : {}", config_.consentStatus);
    if (consentFile_.empty()) return;
    std::ofstream out(consentFile_);
    out << nlohmann::json{{"consentStatus", config_.consentStatus}}.dump() << "\n";
    if (!out) Log::Error("PublisherKit: the consent answer could not be kept in {}", consentFile_.string());
}

PublisherKit* PublisherKit::Current() {
    return g_current;
}
bool PublisherKit::IsInitialized() {
    return g_current && g_current->initialized_;
}

void PublisherKit::After(double seconds, std::function<void()> action) {
    timers_.push_back({Now() + seconds, std::move(action)});
}

void PublisherKit::BeginFrame() {
    // A first launch where the consent rules apply asks before the kit starts.
    const bool mustAsk = config_.gdprApplies && !consentAnswered_;
    if (!initialized_ && !hold_ && mustAsk && !consentShowing_) ShowConsentScreen();
    if (!initialized_ && !hold_ && !mustAsk) {
        initialized_ = true;
        Log::Info("PublisherKit: initialised");
        auto pending = std::move(whenInitialized_);
        whenInitialized_.clear();
        for (auto& a : pending) a();
    }
    if (showing_ && !granted_ && Now() >= showEndsAt_) {
        granted_ = true;
        if (config_.rewardAfterCloseSeconds < 0 && show_.onReceivedReward) show_.onReceivedReward(config_.adUnitId, {});
        if (config_.autoClose) CloseAd();
    }
    // Due timers, in order; an action may add more.
    const double now = Now();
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

void PublisherKit::LoadRewardedAd(const RewardedLoadRequest& request) {
    if (ready_ || loading_) return;
    loading_ = true;
    After(config_.loadSeconds, [this, request] {
        loading_ = false;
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

float PublisherKit::AdSecondsLeft() const {
    return showing_ ? static_cast<float>(std::max(0.0, showEndsAt_ - Now())) : 0.0f;
}

void PublisherKit::CloseAd() {
    if (!showing_) return;
    showing_ = false;
    const bool granted = granted_;
    auto request = show_;
    if (request.onHidden) request.onHidden(config_.adUnitId);
    if (granted && config_.rewardAfterCloseSeconds >= 0)
        After(config_.rewardAfterCloseSeconds, [this, request] {
            if (request.onReceivedReward) request.onReceivedReward(config_.adUnitId, {});
        });
}

void PublisherKit::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["event"] = name;
    line["params"] = params;
    if (analyticsFile_.empty()) return;
    if (!analytics_.is_open()) {
        analytics_.clear();
        analytics_.open(analyticsFile_, std::ios::app);
    }
    analytics_ << line.dump() << '\n';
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
    analytics_.close();
}

void PublisherKit::LogRewardedVideoEnded(const std::map<std::string, std::string>& extra) {
    LogEvent(kRewardedVideoEndedEvent, extra);
}

}  // namespace eng
