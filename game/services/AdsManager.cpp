/*
 * Runs rewarded advertisements through PublisherKit and reports each outcome to the caller's
 * callback: 1 for a reward, 0 for a close without one, -1 when nothing could be shown.
 * InitializeAds must run first, since it wires the request objects to the RewardAd_ handlers and
 * starts the first load. ShowRewardAd then keeps the callback until the advertisement is hidden or
 * fails to display. The reward notice only sets rewardResult; the hidden handler delivers it.
 */
#include "game/services/AdsManager.h"

#include "engine/time/Time.h"
#include "game/services/AdsAbove.h"
#include "game/services/Analytics.h"

using eng::Log;
using eng::PublisherKit;

void AdsManager::InitializeAds() {
    Log::Info("InitializeAds");
    initialized = true;
    _LoadCallbackRewardedAdRequest.onLoaded = [this](const std::string& id) { RewardAd_OnLoaded(id); };
    _LoadCallbackRewardedAdRequest.onLoadFailed = [this](const std::string& id, int e) {
        RewardAd_OnLoadFailed(id, e);
    };
    _ShowRewardedAdRequest.onDisplayed = [this](const std::string& id) { RewardAd_OnDisplayed(id); };
    _ShowRewardedAdRequest.onHidden = [this](const std::string& id) { RewardAd_OnHidden(id); };
    _ShowRewardedAdRequest.onFailedToDisplay = [this](const std::string& id, int e) {
        RewardAd_OnFailedToDisplay(id, e);
    };
    _ShowRewardedAdRequest.onReceivedReward = [this](const std::string& id, const eng::AdReward& r) {
        OnReceivedReward(id, r);
    };
    if (auto* kit = PublisherKit::Current())
        kit->RunWhenMediationInitialized([this] {
            // The kit is fetched again because this may run well after InitializeAds has returned.
            auto* k = PublisherKit::Current();
            Log::Info("AdsManager: mediation initialised");
            Log::Info("GDPR Status : {}", k ? k->ConsentStatus() : std::string("Unknown"));
            LoadRewardedAd();
        });
}

void AdsManager::LoadRewardedAd() {
    if (auto* kit = PublisherKit::Current()) kit->LoadRewardedAd(_LoadCallbackRewardedAdRequest);
}

void AdsManager::ShowRewardAd(AdsType _adsType, Callback callback) {
    auto* above = AdsAbove::Get();
    // Granted before the kit or the network is consulted, so this path works without either.
    if (above && above->GrantWithoutAd()) {
        if (callback) callback(1);
        return;
    }
    adsType = _adsType;
    Log::Info("ShowRewardAd");
    auto* kit = PublisherKit::Current();
    if (!kit || !kit->IsNetworkReachable()) {
        if (callback) callback(-1);
        if (above) above->ShowAdError(ErrorType::Internet);
        return;
    }
    // Stored only after the network check, so the early returns leave no callback pending.
    // Clearing rewardResult keeps an earlier reward from counting for this request.
    callbackRewardVideo = std::move(callback);
    rewardResult = 0;
    retryCount = 0;
    if (kit->IsRewardedAdReady()) {
        Log::Info("RewardedAd.IsAdReady true");
        kit->ShowRewardedAd(_ShowRewardedAdRequest, -1);
        return;
    }
    Log::Info("RewardedAd.IsAdReady false");
    if (above) above->ShowAdError(ErrorType::Ads);
    // This load serves a later request; the present caller is answered with -1 now rather than
    // kept waiting.
    LoadRewardedAd();
    // The callback is moved out and the member cleared before the call, so a callback that calls
    // ShowRewardAd again does not have its new callback wiped. A moved-from std::function has no
    // specified content, hence the explicit nullptr.
    if (auto cb = std::move(callbackRewardVideo)) {
        callbackRewardVideo = nullptr;
        cb(-1);
    }
}

void AdsManager::ShowInterAd(AdsType, Callback callback) {
    if (callback) callback(1);
}

void AdsManager::ShowBannerAd() {}

void AdsManager::HIdeBannerAd() {
    Log::Info("HideBanner");
}

void AdsManager::RewardAd_OnLoaded(const std::string& adUnitId) {
    Log::Info("RewardAd_OnLoaded Ad :: Ad Unit ID = {}", adUnitId);
}

// Allows one retry: the first failure raises retryCount from 0 to 1 and loads again, and a second
// failure stops. ShowRewardAd and the hidden handler set it back to 0, which permits another.
void AdsManager::RetryLoad() {
    if (retryCount <= 0) {
        ++retryCount;
        LoadRewardedAd();
    }
}

void AdsManager::RewardAd_OnLoadFailed(const std::string& adUnitId, int error) {
    Log::Info("RewardAd_OnLoadFailed Ad :: Error = {} :: Ad Unit ID = {}", error, adUnitId);
    RetryLoad();
}

void AdsManager::RewardAd_OnDisplayed(const std::string& adUnitId) {
    Log::Info("Displayed Rewarded Ad :: Ad Unit ID = {}", adUnitId);
}

void AdsManager::OnReceivedReward(const std::string& adUnitId, const eng::AdReward& reward) {
    Log::Info("Received Reward :: Reward = {} :: Ad Unit ID = {}", reward.ToString(), adUnitId);
    rewardResult = 1;
}

void AdsManager::RewardAd_OnHidden(const std::string& adUnitId) {
    Analytics::LogRewardedVideoEnded({{"AdsType", ToString(adsType)}});
    Log::Info("Closed Rewarded Ad :: Ad Unit ID = {}", adUnitId);
    retryCount = 0;
    // The next advertisement is requested before the caller hears the result.
    LoadRewardedAd();
    // A reward notice may land just after the close; give it a moment to count.
    StartRoutine(ShowWait(0.02f, [this] {
        if (auto cb = std::move(callbackRewardVideo)) {
            callbackRewardVideo = nullptr;
            // rewardResult is read after the wait, not when the lambda is made, so a late reward
            // still turns 0 into 1.
            cb(rewardResult);
        }
    }));
}

void AdsManager::RewardAd_OnFailedToDisplay(const std::string& adUnitId, int error) {
    Log::Info("Failed To Display Rewarded Ad :: Error = {} :: Ad Unit ID = {}", error, adUnitId);
    RetryLoad();
    // No reward can be due for an advertisement that never appeared, so the caller is answered
    // without the wait used on closing.
    if (auto cb = std::move(callbackRewardVideo)) {
        callbackRewardVideo = nullptr;
        cb(-1);
    }
}

eng::Routine AdsManager::ShowWait(float time, std::function<void()> callback) {
    co_await eng::WaitRealSeconds(time);
    if (callback) callback();
}
