#pragma once
#include <functional>
#include <string>

#include "engine/publisher/PublisherKit.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"

/// The game's one door to advertisements. Rewarded requests answer 1 (reward
/// earned), 0 (closed early) or -1 (no network, none ready, failed to show);
/// interstitials are never shown and answer 1 at once.
class AdsManager : public SceneSingleton<AdsManager> {
    RH_COMPONENT(AdsManager)
public:
    using Callback = std::function<void(int)>;

    void InitializeAds();
    void ShowRewardAd(AdsType _adsType, Callback callback);
    void ShowInterAd(AdsType _adsType, Callback callback);
    void LoadRewardedAd();
    void ShowBannerAd();
    void HIdeBannerAd();

    // The kit's callbacks.
    void RewardAd_OnLoaded(const std::string& adUnitId);
    void RewardAd_OnLoadFailed(const std::string& adUnitId, int error);
    void RewardAd_OnDisplayed(const std::string& adUnitId);
    void RewardAd_OnHidden(const std::string& adUnitId);
    void RewardAd_OnFailedToDisplay(const std::string& adUnitId, int error);
    void OnReceivedReward(const std::string& adUnitId, const eng::AdReward& reward);

    bool initialized = false;
    int rewardResult = 0;
    int retryCount = 0;
    AdsType adsType = AdsType::None;

private:
    eng::Routine ShowWait(float time, std::function<void()> callback);
    void RetryLoad();

    eng::RewardedShowRequest _ShowRewardedAdRequest;
    eng::RewardedLoadRequest _LoadCallbackRewardedAdRequest;
    Callback callbackRewardVideo;
};
