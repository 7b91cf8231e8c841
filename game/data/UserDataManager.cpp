#include "game/data/UserDataManager.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/daily/DailyDate.h"
#include "game/data/TableManager.h"

namespace {

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::string UserDataManager::ModeInfoKey(int mode) {
    return fmt::format("ModeInfo_{}", mode);
}
std::string UserDataManager::UnLockModeKey(int mode) {
    return fmt::format("UnLockMode_{}", mode);
}
std::string UserDataManager::ModeGroupClearKey(int mode, int group) {
    return fmt::format("ModeGroupClear_{}_{}", mode, group);
}

void UserDataManager::Event(const std::string& name, std::vector<std::pair<std::string, std::string>> params) const {
    if (links.analyticsEvent) links.analyticsEvent(name, params);
}

// ---- Loading and saving ----

bool UserDataManager::Stored(bool ok) {
    if (!ok && records.Store() && !unsaved) {
        unsaved = true;
        retryIn = RETRY_SECONDS;
        eng::Log::Error("UserDataManager: progress could not be saved; it is kept for this run and saving is retried");
        if (links.saveTrouble) links.saveTrouble(true);
    }
    return ok;
}

void UserDataManager::Save() {
    Stored(records.Save(GAME_DATA, userData));
}
void UserDataManager::SaveItem() {
    Stored(records.Save(GAME_ITEM_DATA, userItemData));
}
void UserDataManager::SaveBaseItem() {
    Stored(records.Save(GAME_BASE_ITEM_DATA, userBaseItemData));
}
void UserDataManager::SaveReward() {
    Stored(records.Save(GAME_REWARD_DATA, userRewardStepData));
}
void UserDataManager::SaveDaily() {
    Stored(records.Save(GAME_DAILY_DATA, userDailyData));
}

bool UserDataManager::RetrySave() {
    if (!records.Store()) return false;
    const bool ok = records.Transaction([this] {
        bool all = records.Save(GAME_DATA, userData) && records.Save(GAME_ITEM_DATA, userItemData) &&
                   records.Save(GAME_BASE_ITEM_DATA, userBaseItemData) &&
                   records.Save(GAME_REWARD_DATA, userRewardStepData) && records.Save(GAME_DAILY_DATA, userDailyData);
        for (const auto& [mode, stages] : progress.rates) all = all && SaveModeInfoKey(mode);
        return all;
    });
    if (!ok) return false;
    records.Flush();
    if (unsaved) eng::Log::Info("UserDataManager: progress is saved again");
    unsaved = false;
    if (links.saveTrouble) links.saveTrouble(false);
    auto reports = std::move(pendingReports);
    pendingReports.clear();
    for (auto& report : reports)
        if (report) report();
    return true;
}

void UserDataManager::Update() {
    if (!unsaved) return;
    retryIn -= eng::Time::UnscaledDeltaTime();
    if (retryIn > 0) return;
    retryIn = RETRY_SECONDS;
    RetrySave();
}

template <class R>
void UserDataManager::LoadRecord(const char* storeKey, R& record, void (*firstRun)(R&),
                                 void (UserDataManager::*save)()) {
    if (records.Load(storeKey, record) == UserRecordStore::Loaded::Read) return;
    if (firstRun) firstRun(record);
    (this->*save)();
}

void UserDataManager::Load(std::function<void()> action) {
    if (!records.Store()) {
        eng::Log::Warning("UserDataManager: no settings store; progress is kept for this run only");
        userRewardStepData.index = 1;
        if (action) action();
        return;
    }
    records.damagedFound = false;
    LoadRecord<UserData>(
        GAME_DATA, userData,
        [](UserData& d) {
            d.playStage = 0;
            d.gold = 0;
        },
        &UserDataManager::Save);
    LoadRecord<UserItemData>(
        GAME_ITEM_DATA, userItemData,
        [](UserItemData& d) {
            d.equipChId = 1;
            d.equipPunchId = 1;
        },
        &UserDataManager::SaveItem);
    LoadRecord<UserBaseItemData>(GAME_BASE_ITEM_DATA, userBaseItemData, nullptr, &UserDataManager::SaveBaseItem);
    LoadRecord<UserRewardStepData>(
        GAME_REWARD_DATA, userRewardStepData,
        [](UserRewardStepData& d) {
            d.index = 1;
            d.currentStep = 0;
        },
        &UserDataManager::SaveReward);
    LoadRecord<UserDailyData>(GAME_DAILY_DATA, userDailyData, nullptr, &UserDataManager::SaveDaily);

    if (records.HasKey(MODE_INFO_DATA)) {
        LoadMode();
    } else {
        // The first load of a store from before per-mode stars: the old single track becomes mode 1,
        // written as one with the mark that it was done.
        if (userData.playStage > 0) SetInitModeData();
        Stored(records.Transaction([this] { return SaveModeInfoKey(1) && records.SetInt(MODE_INFO_DATA, 1); }));
        records.Flush();
    }
    KeepInRange();
    sound = records.GetInt(SOUND, 1);
    vibration = records.GetInt(VIBRATION, 1);
    rate = records.GetInt(RATE, 0);
    if (records.damagedFound) records.Flush();
    if (action) action();
}

void UserDataManager::LoadMode() {
    ModeDataInfos.clear();
    auto* tables = TableManager::instance();
    if (!records.Store() || !tables) return;
    for (int mode : tables->ModeNums) {
        const std::string storeKey = ModeInfoKey(mode);
        const std::string text = records.GetString(storeKey);
        if (text.empty()) {
            // A number where the stars should be is kept like any damaged text.
            if (const auto number = records.NumberWhereTextBelongs(storeKey)) {
                const std::string kept = records.KeepDamaged(storeKey, *number);
                eng::Log::Error("UserDataManager: \"{}\" holds a number, not stars; it was kept under \"{}\"", storeKey,
                                kept);
            }
            continue;
        }
        if (!progress.Decode(mode, storeKey, text)) records.KeepDamaged(storeKey, text);
    }
}

void UserDataManager::SetInitModeData() {
    // The old track may claim more stages than mode 1 has: only stages that exist are given stars.
    const auto* tables = TableManager::instance();
    const int count = tables ? tables->GetModeStageCount(1) : 0;
    const int last = std::min(userData.playStage, count);
    if (userData.playStage > count)
        eng::Log::Error("UserDataManager: the saved track reaches stage {}, but mode 1 has {}; stars go to its {}",
                        userData.playStage, count, last);
    for (int stage = 1; stage <= last; ++stage) progress.Record(1, stage, 3);
}

void UserDataManager::SaveSound(bool on) {
    sound = on ? 1 : 0;
    records.SetInt(SOUND, sound);
    records.Flush();
}

void UserDataManager::SaveVibration(bool on) {
    vibration = on ? 1 : 0;
    records.SetInt(VIBRATION, vibration);
}

void UserDataManager::SaveRate(int value) {
    rate = value;
    records.SetInt(RATE, rate);
    records.Flush();
}

void UserDataManager::SaveStage() {
    const int current = links.currentStageNo ? links.currentStageNo() : 0;
    userData.lastClearStage = std::max(userData.lastClearStage, current);
    userData.playStage = std::max(userData.playStage, current);
    Save();
}

void UserDataManager::ResetAllData() {
    records.DeleteAll();
}

void UserDataManager::ResetStageData() {
    userData.playStage = 0;
    Save();
}

void UserDataManager::ResetItemData() {
    inventory.ResetItems();
    SaveItem();
}

void UserDataManager::ResetRewardData() {
    rewards.Reset();
    SaveReward();
}

void UserDataManager::ResetBaseItemData() {
    inventory.ResetBase();
    SaveBaseItem();
}

void UserDataManager::ResetGoldData() {
    userData.gold = 0;
    Save();
}

// ---- Stars and stage progress ----

void UserDataManager::SaveModeInfo(int mode, int stageNo, int rate) {
    progress.Record(mode, stageNo, rate);
    Stored(SaveModeInfoKey(mode));
    records.Flush();
}

bool UserDataManager::SaveStageResult(int mode, int stageNo, int rate, int gold, std::function<void()> reported) {
    progress.Record(mode, stageNo, rate);
    userData.gold = ClampToInt(static_cast<long long>(userData.gold) + std::max(gold, 0));
    bankedClearGold = std::max(gold, 0);
    if (!records.Store()) {
        if (reported) reported();
        return true;
    }
    // Stars before gold inside the one transaction: a store that stops half-way keeps neither. With
    // earlier progress unsaved, everything goes in again together.
    const bool ok =
        unsaved ? RetrySave()
                : records.Transaction([&] { return SaveModeInfoKey(mode) && records.Save(GAME_DATA, userData); });
    if (!ok) {
        Stored(false);
        if (reported) pendingReports.push_back(std::move(reported));
        return false;
    }
    records.Flush();
    if (reported) reported();
    return true;
}

bool UserDataManager::SaveDailyResult(int day, int rate, int gold, std::function<void()> reported) {
    auto& d = userDailyData;
    const auto at = std::lower_bound(d.days.begin(), d.days.end(), day);
    const auto i = at - d.days.begin();
    if (at != d.days.end() && *at == day) {
        d.rates[static_cast<size_t>(i)] = std::max(d.rates[static_cast<size_t>(i)], rate);
    } else {
        d.days.insert(at, day);
        d.rates.insert(d.rates.begin() + i, rate);
        if (d.days.size() > DAILY_KEPT) {
            const auto drop = static_cast<std::ptrdiff_t>(d.days.size() - DAILY_KEPT);
            d.days.erase(d.days.begin(), d.days.begin() + drop);
            d.rates.erase(d.rates.begin(), d.rates.begin() + drop);
        }
    }
    userData.gold = ClampToInt(static_cast<long long>(userData.gold) + std::max(gold, 0));
    bankedClearGold = std::max(gold, 0);
    if (!records.Store()) {
        if (reported) reported();
        return true;
    }
    // The day's record and its gold go in together, as a stage's stars and gold do.
    const bool ok = unsaved ? RetrySave() : records.Transaction([&] {
        return records.Save(GAME_DAILY_DATA, userDailyData) && records.Save(GAME_DATA, userData);
    });
    if (!ok) {
        Stored(false);
        if (reported) pendingReports.push_back(std::move(reported));
        return false;
    }
    records.Flush();
    if (reported) reported();
    return true;
}

int UserDataManager::GetDailyRate(int day) const {
    const auto& d = userDailyData;
    const auto at = std::lower_bound(d.days.begin(), d.days.end(), day);
    if (at == d.days.end() || *at != day) return -1;
    return d.rates[static_cast<size_t>(at - d.days.begin())];
}

int UserDataManager::GetDailyStreak(int today) const {
    const auto day = DailyDate::FromNumber(today);
    if (!day) return 0;
    // Today still open does not break the streak; it only is not counted yet.
    DailyDate at = GetDailyRate(today) >= 0 ? *day : day->Plus(-1);
    int streak = 0;
    while (GetDailyRate(at.ToNumber()) >= 0 && streak < static_cast<int>(DAILY_KEPT)) {
        ++streak;
        at = at.Plus(-1);
    }
    return streak;
}

bool UserDataManager::ClaimClearGold(int gold) {
    if (bankedClearGold < 0 || bankedClearGold != std::max(gold, 0)) return false;
    bankedClearGold = -1;
    return true;
}

bool UserDataManager::SaveModeInfoKey(int mode) {
    const std::string text = progress.Encode(mode);
    return text.empty() || records.SetString(ModeInfoKey(mode), text);
}

int UserDataManager::GetStageRate(int mode, int stageNo) const {
    return progress.StageRate(mode, stageNo);
}

int UserDataManager::GetModeAllRate(int mode) const {
    return progress.AllRate(mode);
}

int UserDataManager::GetModeLastClearStageNo(int mode) const {
    return progress.LastClearStageNo(mode);
}

bool UserDataManager::ClearCurrentGroup(int mode, int group, int stageNo) const {
    if (!progress.HasStage(mode, stageNo)) return false;
    const auto* tables = TableManager::instance();
    return tables && stageNo == tables->GetModeGroupLastStageNo(mode, group);
}

// ---- Mode unlocking ----

int UserDataManager::CheckNextModeUnLock(int mode) const {
    const auto unlock = links.modeUnLockClearStageNo ? links.modeUnLockClearStageNo() : std::vector<int>{};
    const auto free = links.modeFreeUnLockClearStageNo ? links.modeFreeUnLockClearStageNo() : std::vector<int>{};
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode < 1 || i >= unlock.size() || i >= free.size()) {
        eng::Log::Error("UserDataManager: no unlock stages are set for mode {}; the next mode stays locked", mode);
        return 0;
    }
    return ModeProgress::UnlockState(GetModeLastClearStageNo(mode), unlock[i], free[i]);
}

int UserDataManager::GetUnLockMode(int mode) const {
    return mode == 1 ? 1 : records.GetInt(UnLockModeKey(mode), 0);
}

void UserDataManager::SaveUnLockMode(int mode) {
    records.SetInt(UnLockModeKey(mode), 1);
    records.Flush();
}

int UserDataManager::GetModeGroupClear(int mode, int group) const {
    return records.GetInt(ModeGroupClearKey(mode, group), 0);
}

void UserDataManager::SaveModeGroupClear(int mode, int group) {
    records.SetInt(ModeGroupClearKey(mode, group), 1);
    records.Flush();
}

int UserDataManager::GetLastPlayMode() const {
    return records.GetInt(LAST_PLAY_MODE, 1);
}

void UserDataManager::SaveLastPlayMode(int mode) {
    records.SetInt(LAST_PLAY_MODE, mode);
    records.Flush();
}

// ---- Gold ----

void UserDataManager::AddGoldDrop(int value) {
    userData.gold = ClampToInt(static_cast<long long>(userData.gold) + value);
    Save();
    if (links.refreshGold) links.refreshGold();
}

void UserDataManager::UseGold(int useGold) {
    userData.gold = ClampToInt(static_cast<long long>(userData.gold) - useGold);
    Save();
    if (links.refreshGold) links.refreshGold();
}

// ---- Characters and punches ----

void UserDataManager::AddCharacter(int id) {
    if (inventory.AddCharacter(id)) SaveItem();
}

void UserDataManager::AddPunch(int id) {
    if (inventory.AddPunch(id)) SaveItem();
}

bool UserDataManager::IsHaveCh(int id) const {
    return inventory.IsHaveCh(id);
}
bool UserDataManager::IsHavePunch(int id) const {
    return inventory.IsHavePunch(id);
}

void UserDataManager::EquipItem(ItemType itemType, int id) {
    inventory.Equip(itemType, id);
    SaveItem();
}

void UserDataManager::SaveInvenNoti(ItemType itemType, int id) {
    if (inventory.AddNoti(itemType, id)) SaveItem();
}

void UserDataManager::RemoveInvenNoti(ItemType itemType, int id) {
    if (inventory.RemoveNoti(itemType, id)) SaveItem();
}

// ---- Clear-reward track ----

int UserDataManager::GetRewardIndex() const {
    const auto* tables = TableManager::instance();
    return tables ? rewards.NextIndex(tables->RewardInfoList(), inventory) : 0;
}

void UserDataManager::RemoveRewardStep() {
    userRewardStepData.currentStep = 0;
    SaveReward();
}

void UserDataManager::SaveRewardStep(int step) {
    userRewardStepData.currentStep = step;
    SaveReward();
}

void UserDataManager::AddMaxStep(ItemType itemType, int id) {
    rewards.AddMaxStep(itemType, id);
    SaveReward();
}

void UserDataManager::RemoveMaxStep(ItemType itemType, int id) {
    rewards.RemoveMaxStep(itemType, id);
    SaveReward();
}

bool UserDataManager::IsMaxStepCh(int id) const {
    return rewards.StepsFull(ItemType::Ch, id);
}
bool UserDataManager::IsMaxStepPunch(int id) const {
    return rewards.StepsFull(ItemType::Punch, id);
}
bool UserDataManager::IsUnLockRewardCh(int id) const {
    return rewards.Offered(ItemType::Ch, id);
}
bool UserDataManager::IsUnLockRewardPunch(int id) const {
    return rewards.Offered(ItemType::Punch, id);
}
bool UserDataManager::IsRewardBaseSubItem(int id) const {
    return rewards.Offered(ItemType::BaseSub, id);
}

void UserDataManager::ClearUnLockRewardIndex() {
    rewards.ClearUnLockRewards();
    SaveReward();
}

// ---- Drill uses ----

int UserDataManager::GetDrillCount() const {
    return records.GetInt(DRILL_COUNT, 2);
}

void UserDataManager::UseDrillCount(int count) {
    records.SetInt(DRILL_COUNT, std::max(count - 1, 0));
    records.Flush();
}

void UserDataManager::SaveDrillCount(int count) {
    records.SetInt(DRILL_COUNT, count);
    records.Flush();
}

// ---- Base room ----

void UserDataManager::AddMainBaseItem(int id) {
    if (inventory.AddMainBaseItem(id)) SaveBaseItem();
}

void UserDataManager::AddSubBaseItem(int id) {
    if (inventory.AddSubBaseItem(id)) SaveBaseItem();
}

void UserDataManager::AddVisitor(int id) {
    if (inventory.AddVisitor(id)) SaveBaseItem();
}

bool UserDataManager::IsRemainVisitor() const {
    const auto* tables = TableManager::instance();
    return tables && inventory.IsRemainVisitor(tables->VisitorInfoList());
}

int UserDataManager::GetCurrentVisitorId() {
    const auto* tables = TableManager::instance();
    if (!tables) return -1;
    const int id = inventory.NextVisitor(tables->VisitorInfoList());
    if (id >= 0) SaveBaseItem();
    return id;
}
