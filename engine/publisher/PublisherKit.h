#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/EngineSystem.h"

namespace eng {

struct AdReward {
    std::string label = "coins";
    int amount = 1;
    std::string ToString() const;
};

struct RewardedLoadRequest {
    std::function<void(const std::string& adUnitId)> onLoaded;
    std::function<void(const std::string& adUnitId, int error)> onLoadFailed;
};

struct RewardedShowRequest {
    std::function<void(const std::string& adUnitId)> onDisplayed;
    std::function<void(const std::string& adUnitId)> onHidden;
    std::function<void(const std::string& adUnitId, int error)> onFailedToDisplay;
    std::function<void(const std::string& adUnitId, const AdReward& reward)> onReceivedReward;
};

class Fields;

/// How the stand-in behaves; read from "Config/ads.json" in the content,
/// overridden field by field by "ads.json" in the data folder, so every
/// result path can be seen by hand.
struct AdsConfig {
    bool network = true;                 ///< the device reaches the network
    int loadFailures = 0;                ///< the next N loads fail; -1: every load fails (nothing ever ready)
    bool displayFails = false;           ///< showing fails to display
    float loadSeconds = 0.5f;            ///< real seconds a load takes
    float countdownSeconds = 5;          ///< length of the house advertisement
    bool autoClose = false;              ///< close by itself when the countdown ends (headless runs)
    float rewardAfterCloseSeconds = -1;  ///< >= 0: the reward notice comes this long after the close
    std::string adUnitId = "house-rewarded";
    std::string consentStatus = "Granted";
    bool gdprApplies = false;  ///< the data-protection consent rules apply to the player

    void Describe(Fields& f);
};

/// Stand-in for the publisher kit: initialisation, a rewarded "house"
/// advertisement shown by the game itself (a full-screen panel with a
/// countdown and a close button; the reward comes when the countdown ends),
/// network reachability, consent, and analytics written as JSON lines to
/// "analytics.jsonl" in the data folder. Callbacks arrive on the main thread
/// at the start of a frame.
class PublisherKit final : public EngineSystem {
public:
    PublisherKit(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);
    ~PublisherKit() override;

    static PublisherKit* Current();
    static bool IsInitialized();

    void BeginFrame() override;
    /// Keeps the kit from reporting itself initialised (tests of the waiting side).
    void HoldInitialization(bool hold) { hold_ = hold; }

    // Advertising.
    void RunWhenMediationInitialized(std::function<void()> action);
    bool IsRewardedAdReady() const { return ready_; }
    void LoadRewardedAd(const RewardedLoadRequest& request);
    void ShowRewardedAd(const RewardedShowRequest& request, int level);
    /// The device is online (platform setting) and the kit's config does not say otherwise.
    bool IsNetworkReachable() const;
    const std::string& ConsentStatus() const { return config_.consentStatus; }
    /// The consent answers the kit knows; anything else read back counts as not asked.
    static constexpr const char* CONSENT_GRANTED = "Granted";
    static constexpr const char* CONSENT_DENIED = "Denied";
    static constexpr const char* CONSENT_NOT_ASKED = "Unknown";
    bool GdprApplies() const { return config_.gdprApplies; }
    /// The player has answered the consent screen (now or on an earlier run).
    bool ConsentAnswered() const { return consentAnswered_; }
    /// The consent screen: shown until answered; the answer is kept in the data
    /// folder. Where the consent rules apply and no answer is kept, the kit
    /// shows it by itself on start-up and reports itself initialised only
    /// once it is answered; until then the status is CONSENT_NOT_ASKED.
    void ShowConsentScreen();
    bool IsShowingConsent() const { return consentShowing_; }
    void AnswerConsent(bool granted);
    AdsConfig& Config() { return config_; }

    // The house advertisement on screen, for whoever draws it.
    bool IsShowingAd() const { return showing_; }
    float AdSecondsLeft() const;
    bool AdRewardGranted() const { return granted_; }
    /// The close button: before the countdown ends there is no reward.
    void CloseAd();

    // Analytics.
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& params = {});
    void LogRewardedVideoEnded(const std::map<std::string, std::string>& extra);
    static constexpr const char* kRewardedVideoEndedEvent = "rewarded_video_end";

private:
    struct Timed {
        double at;
        std::function<void()> action;
    };
    void After(double seconds, std::function<void()> action);
    void LoadConfig(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);
    void ReadConsent();

    AdsConfig config_;
    bool initialized_ = false;
    bool hold_ = false;
    bool ready_ = false;
    bool loading_ = false;
    bool showing_ = false;
    bool consentShowing_ = false;
    bool consentAnswered_ = false;
    std::filesystem::path consentFile_;
    bool granted_ = false;
    double showEndsAt_ = 0;
    RewardedShowRequest show_;
    std::vector<std::function<void()>> whenInitialized_;
    std::vector<Timed> timers_;
    std::filesystem::path analyticsFile_;
    std::ofstream analytics_;
    bool analyticsFailed_ = false;
};

}  // namespace eng
