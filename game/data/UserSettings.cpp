/*
 * Loads the player's flags and settles two choices per install, the experiment group and the stage
 * type. Load fills only the flags; the other two fields keep their initial values until
 * DrawPlayerConfig has run. For each choice a stored value wins over the remote configuration, and
 * a fresh one is sent as an analytics event and then stored.
 */
#include "game/data/UserSettings.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "game/base/GameRandom.h"
#include "game/data/RemoteConfig.h"
#include "game/data/SaveDataAbove.h"
#include "game/data/UserRecordStore.h"
#include "game/data/UserRecords.h"

namespace {
// Without a SaveDataAbove the event is dropped and the draw goes on.
void Event(const std::string& name, const SaveDataAbove::Params& params = {}) {
    if (auto* above = SaveDataAbove::Get()) above->AnalyticsEvent(name, params);
}
}  // namespace

// The fallbacks equal the members' initial values, so a missing key changes nothing on a fresh
// object.
void UserSettings::Load(const UserRecordStore& records) {
    sound = records.GetInt(UserRecordStore::SOUND, 1);
    vibration = records.GetInt(UserRecordStore::VIBRATION, 1);
    rate = records.GetInt(UserRecordStore::RATE, 0);
}

std::string UserSettings::DrawPlayerConfig(UserRecordStore& records) {
    const RemoteConfig remote = RemoteConfig::Read();
    PlayerConfig config;
    // Without a remote value the chance stays 0, and a new draw gives stage type 0.
    if (auto v = remote.GetInt("stageTypeBProb")) config.stageTypeBProb = *v;
    if (auto v = remote.Get("ab_experiment_group")) config.ab_experiment_group = *v;
    eng::Log::Info("PlayerConfig stageTypeBProb : {}", config.stageTypeBProb);
    eng::Log::Info("PlayerConfig ab_experiment_group : {}", config.ab_experiment_group);

    // The key's presence decides, so a later change of the remote group does not move an install
    // that already has one.
    if (records.HasKey(UserRecordStore::AB_EXPERIMENT_GROUP)) {
        eng::Log::Info("HasKey ab_experiment_group");
        ab_experiment_group = records.GetString(UserRecordStore::AB_EXPERIMENT_GROUP);
    } else {
        eng::Log::Info("HasKey ab_experiment_group false");
        ab_experiment_group = config.ab_experiment_group;
        Event(ab_experiment_group);
        records.SetString(UserRecordStore::AB_EXPERIMENT_GROUP, ab_experiment_group);
    }

    if (records.HasKey(UserRecordStore::STAGE_TYPE)) {
        eng::Log::Info("HasKey StageType");
        stageType = records.GetInt(UserRecordStore::STAGE_TYPE, 0);
    } else {
        eng::Log::Info("HasKey StageType false");
        const int r = GameRandom::Range(1, 100);
        eng::Log::Info("_mode value : {}", r);
        // With stageTypeBProb 30, a roll of 1 to 30 gives type 1 (B) and 31 to 100 gives type 0
        // (A).
        stageType = config.stageTypeBProb < r ? 0 : 1;
        eng::Log::Info("HasKey false {}", stageType);
        Event(stageType == 0 ? "StageType_A" : "StageType_B", {{"StageType", std::to_string(stageType)}});
        records.SetInt(UserRecordStore::STAGE_TYPE, stageType);
    }
    // One flush covers both choices.
    records.Flush();

    // The last two values are the ones in force, which may differ from the remote ones; a missing
    // remote number prints as 0.
    return fmt::format(
        "InterstitialStartLevel : {}\n InterstitialStartTimer : {}\n MinInterstitialInterval : {}\n "
        "RewardVideoInterstitialTimer : {}\n StageType : {}\n ab_experiment_group : {}",
        remote.GetInt("InterstitialStartLevel").value_or(0), remote.GetNumber("InterstitialStartTimer").value_or(0),
        remote.GetNumber("MinInterstitialInterval").value_or(0),
        remote.GetNumber("RewardVideoInterstitialTimer").value_or(0), stageType, ab_experiment_group);
}
