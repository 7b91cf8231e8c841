#include "game/data/UserDataManager.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/daily/DailyDate.h"
#include "game/data/SaveDataAbove.h"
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
    if (auto* above = SaveDataAbove::Get()) above->AnalyticsEvent(name, params);
}

// ---- Loading and saving ----

bool UserDataManager::Stored(bool ok) {
    if (!ok && records.Store() && !unsaved) {
        unsaved = true;
        retryIn = RETRY_SECONDS;
        eng::Log::Error("UserDataManager: progress could not be saved; it is kept for this run and saving is retried");
        if (auto* above = SaveDataAbove::Get()) above->SaveTrouble(true);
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

bool UserDataManager::WriteTouched(unsigned touched) {
    bool all = true;
    if (touched & TOUCH_GAME) all = all && records.Save(GAME_DATA, userData);
    if (touched & TOUCH_ITEMS) all = all && records.Save(GAME_ITEM_DATA, userItemData);
    if (touched & TOUCH_BASE) all = all && records.Save(GAME_BASE_ITEM_DATA, userBaseItemData);
    if (touched & TOUCH_REWARD) all = all && records.Save(GAME_REWARD_DATA, userRewardStepData);
    if (touched & TOUCH_DAILY) all = all && records.Save(GAME_DAILY_DATA, userDailyData);
    if (touched & TOUCH_MODES)
        for (const auto& [mode, stages] : progress.rates) all = all && SaveModeInfoKey(mode);
    return all;
}

bool UserDataManager::Change(unsigned touched, const std::function<void()>& change) {
    change();
    if (!records.Store()) return true;
    if (blind) {
        // Played again on what the store holds once it can be read.
        journal.push_back(change);
        return Stored(false);
    }
    if (unsaved) return RetrySave();
    const bool ok = records.Transaction([&] { return WriteTouched(touched); });
    if (ok) records.Flush();
    return Stored(ok);
}

void UserDataManager::WriteKey(const std::string& storeKey, int value, bool flush) {
    if (!records.Store()) return;
    if (blind || !records.SetInt(storeKey, value)) {
        pendingKeys[storeKey] = value;
        Stored(false);
        return;
    }
    pendingKeys.erase(storeKey);
    if (flush) records.Flush();
}

int UserDataManager::ReadKey(const std::string& storeKey, int fallback) const {
    if (auto it = pendingKeys.find(storeKey); it != pendingKeys.end()) return it->second;
    return records.GetInt(storeKey, fallback);
}

bool UserDataManager::RetrySave() {
    auto* store = records.Store();
    if (!store || blind || store->Unread()) return false;
    const bool ok = records.Transaction([this] {
        if (!WriteTouched(TOUCH_GAME | TOUCH_ITEMS | TOUCH_BASE | TOUCH_REWARD | TOUCH_MODES | TOUCH_DAILY))
            return false;
        for (const auto& [storeKey, value] : pendingKeys)
            if (!records.SetInt(storeKey, value)) return false;
        return true;
    });
    if (!ok) return false;
    records.Flush();
    pendingKeys.clear();
    if (unsaved) eng::Log::Info("UserDataManager: progress is saved again");
    unsaved = false;
    if (auto* above = SaveDataAbove::Get()) above->SaveTrouble(false);
    auto reports = std::move(pendingReports);
    pendingReports.clear();
    for (auto& report : reports)
        if (report) report();
    return true;
}

void UserDataManager::Update() {
    if (!unsaved && !blind) return;
    retryIn -= eng::Time::UnscaledDeltaTime();
    if (retryIn > 0) return;
    retryIn = RETRY_SECONDS;
    auto* store = records.Store();
    if (!store || !store->TryRead()) return;
    if (blind)
        Merge();
    else
        RetrySave();
}

template <class R>
void UserDataManager::LoadRecord(const char* storeKey, R& record, void (*firstRun)(R&),
                                 void (UserDataManager::*save)()) {
    if (records.Load(storeKey, record) == UserRecordStore::Loaded::Read) return;
    if (firstRun) firstRun(record);
    (this->*save)();
}

namespace {
void FirstRunGame(UserData& d) {
    d.playStage = 0;
    d.gold = 0;
}
void FirstRunItems(UserItemData& d) {
    d.equipChId = 1;
    d.equipPunchId = 1;
}
void FirstRunReward(UserRewardStepData& d) {
    d.index = 1;
    d.currentStep = 0;
}
}  // namespace

void UserDataManager::Load(std::function<void()> action) {
    if (!records.Store()) {
        eng::Log::Warning("UserDataManager: no settings store; progress is kept for this run only");
        userRewardStepData.index = 1;
        if (action) action();
        return;
    }
    LoadFromStore();
    if (action) action();
}

void UserDataManager::LoadFromStore() {
    records.damagedFound = false;
    LoadRecord<UserData>(GAME_DATA, userData, FirstRunGame, &UserDataManager::Save);
    LoadRecord<UserItemData>(GAME_ITEM_DATA, userItemData, FirstRunItems, &UserDataManager::SaveItem);
    LoadRecord<UserBaseItemData>(GAME_BASE_ITEM_DATA, userBaseItemData, nullptr, &UserDataManager::SaveBaseItem);
    LoadRecord<UserRewardStepData>(GAME_REWARD_DATA, userRewardStepData, FirstRunReward, &UserDataManager::SaveReward);
    LoadRecord<UserDailyData>(GAME_DAILY_DATA, userDailyData, nullptr, &UserDataManager::SaveDaily);

    const auto* tables = TableManager::instance();
    bool modeKeys = false;
    if (tables)
        for (int mode : tables->ModeNums) modeKeys = modeKeys || records.HasKey(ModeInfoKey(mode));
    if (records.HasKey(MODE_INFO_DATA)) {
        LoadMode();
    } else if (modeKeys) {
        // Per-mode stars without their mark are no old save: the stars stand and the mark is written back.
        eng::Log::Error("UserDataManager: \"{}\" is missing, but per-mode stars are saved; they are kept as they are",
                        MODE_INFO_DATA);
        LoadMode();
        WriteKey(MODE_INFO_DATA, 1, true);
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

    if (records.Store()->Unread()) {
        // Nothing of it was seen: play as from a first run in memory, never written over it.
        blind = true;
        userData = UserData{};
        FirstRunGame(userData);
        inventory = Inventory{};
        FirstRunItems(userItemData);
        rewards = RewardTrack{};
        FirstRunReward(userRewardStepData);
        progress.rates.clear();
        sound = 1;
        vibration = 1;
        rate = 0;
        eng::Log::Error(
            "UserDataManager: the save could not be read; this run plays from a first run in memory, and what it "
            "earns is added to the save once it can be read");
        Stored(false);
    }
}

void UserDataManager::Merge() {
    auto changes = std::move(journal);
    journal.clear();
    blind = false;
    userData = UserData{};
    inventory = Inventory{};
    rewards = RewardTrack{};
    progress.rates.clear();
    userDailyData = UserDailyData{};
    LoadFromStore();
    if (blind) {
        journal = std::move(changes);
        return;
    }
    for (const auto& change : changes) change();
    clearMeter.reset();
    eng::Log::Info("UserDataManager: the save can be read again; {} changes of this run were added to it",
                   changes.size());
    unsaved = true;
    RetrySave();
    if (auto* above = SaveDataAbove::Get()) above->RefreshGold();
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
    WriteKey(SOUND, sound, true);
}

void UserDataManager::SaveVibration(bool on) {
    vibration = on ? 1 : 0;
    WriteKey(VIBRATION, vibration, false);
}

void UserDataManager::SaveRate(int value) {
    rate = value;
    WriteKey(RATE, rate, true);
}

void UserDataManager::SaveStage() {
    const int current = SaveDataAbove::Get() ? SaveDataAbove::Get()->CurrentStageNo() : 0;
    Change(TOUCH_GAME, [this, current] {
        userData.lastClearStage = std::max(userData.lastClearStage, current);
        userData.playStage = std::max(userData.playStage, current);
    });
}

void UserDataManager::ResetAllData() {
    records.DeleteAll();
}

void UserDataManager::ResetStageData() {
    Change(TOUCH_GAME, [this] { userData.playStage = 0; });
}

void UserDataManager::ResetItemData() {
    Change(TOUCH_ITEMS, [this] { inventory.ResetItems(); });
}

void UserDataManager::ResetRewardData() {
    Change(TOUCH_REWARD, [this] { rewards.Reset(); });
}

void UserDataManager::ResetBaseItemData() {
    Change(TOUCH_BASE, [this] { inventory.ResetBase(); });
}

void UserDataManager::ResetGoldData() {
    Change(TOUCH_GAME, [this] { userData.gold = 0; });
}

// ---- Stars and stage progress ----

void UserDataManager::SaveModeInfo(int mode, int stageNo, int rate) {
    Change(TOUCH_MODES, [this, mode, stageNo, rate] { progress.Record(mode, stageNo, rate); });
}

bool UserDataManager::SaveClear(unsigned touched, int rate, int gold, std::function<void()> record,
                                std::function<void()> reported) {
    bankedClearGold = std::max(gold, 0);
    clearMeter.reset();
    // By value: an unread store keeps the change to play it again later.
    const bool ok = Change(touched, [this, rate, gold, record = std::move(record)] {
        record();
        userData.gold = ClampToInt(static_cast<long long>(userData.gold) + std::max(gold, 0));
        if (rate >= 0) clearMeter = StepMeter();
    });
    if (!ok) {
        if (reported) pendingReports.push_back(std::move(reported));
        return false;
    }
    if (reported) reported();
    return true;
}

bool UserDataManager::SaveStageResult(int mode, int stageNo, int rate, int gold, std::function<void()> reported) {
    // The stars, the clear gold and the meter's step are one change: a store that stops half-way keeps none.
    return SaveClear(
        TOUCH_GAME | TOUCH_ITEMS | TOUCH_REWARD | TOUCH_MODES, rate, gold,
        [this, mode, stageNo, rate] { progress.Record(mode, stageNo, rate); }, std::move(reported));
}

bool UserDataManager::SaveDailyResult(int day, int rate, int gold, std::function<void()> reported) {
    // The day's stars, its gold and the meter's step are one change, as a stage's clear is.
    return SaveClear(
        TOUCH_GAME | TOUCH_ITEMS | TOUCH_REWARD | TOUCH_DAILY, rate, gold,
        [this, day, rate] {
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
        },
        std::move(reported));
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

RewardMeterAdvance UserDataManager::StepMeter() {
    RewardMeterAdvance meter;
    const auto* tables = TableManager::instance();
    const int length = SaveDataAbove::Get() ? SaveDataAbove::Get()->RewardMeterLength() : 0;
    if (!tables || length <= 0) return meter;
    // Every row done: a new pass of the track starts with this clear.
    if (GetRewardIndex() == 0) rewards.ClearUnLockRewards();
    const TableRewardInfo* row = tables->GetRewardInfo(GetRewardIndex());
    if (!row) return meter;
    meter.rewardIndex = row->index;
    meter.step = std::min(std::max(userRewardStepData.currentStep, 0), length - 1) + 1;
    if (meter.step < length) {
        userRewardStepData.currentStep = meter.step;
        return meter;
    }
    meter.reached = true;
    inventory.AddNoti(row->itemType, row->id);
    rewards.AddMaxStep(row->itemType, row->id);
    userRewardStepData.currentStep = 0;
    return meter;
}

std::optional<RewardMeterAdvance> UserDataManager::TakeClearMeter() {
    auto meter = clearMeter;
    clearMeter.reset();
    return meter;
}

RewardMeterAdvance UserDataManager::AdvanceRewardMeter() {
    Change(TOUCH_ITEMS | TOUCH_REWARD, [this] { clearMeter = StepMeter(); });
    return TakeClearMeter().value_or(RewardMeterAdvance{});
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
    const auto unlock = SaveDataAbove::Get() ? SaveDataAbove::Get()->ModeUnLockClearStageNo() : std::vector<int>{};
    const auto free = SaveDataAbove::Get() ? SaveDataAbove::Get()->ModeFreeUnLockClearStageNo() : std::vector<int>{};
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode < 1 || i >= unlock.size() || i >= free.size()) {
        eng::Log::Error("UserDataManager: no unlock stages are set for mode {}; the next mode stays locked", mode);
        return 0;
    }
    return ModeProgress::UnlockState(GetModeLastClearStageNo(mode), unlock[i], free[i]);
}

int UserDataManager::GetUnLockMode(int mode) const {
    return mode == 1 ? 1 : ReadKey(UnLockModeKey(mode), 0) != 0 ? 1 : 0;
}

void UserDataManager::SaveUnLockMode(int mode) {
    WriteKey(UnLockModeKey(mode), 1, true);
}

int UserDataManager::GetModeGroupClear(int mode, int group) const {
    return ReadKey(ModeGroupClearKey(mode, group), 0) != 0 ? 1 : 0;
}

void UserDataManager::SaveModeGroupClear(int mode, int group) {
    WriteKey(ModeGroupClearKey(mode, group), 1, true);
}

int UserDataManager::GetLastPlayMode() const {
    const int mode = ReadKey(LAST_PLAY_MODE, 1);
    const auto* tables = TableManager::instance();
    if (tables && !tables->ModeNums.empty() &&
        std::find(tables->ModeNums.begin(), tables->ModeNums.end(), mode) == tables->ModeNums.end())
        return 1;
    return mode;
}

void UserDataManager::SaveLastPlayMode(int mode) {
    WriteKey(LAST_PLAY_MODE, mode, true);
}

// ---- Gold ----

void UserDataManager::AddGoldDrop(int value) {
    Change(TOUCH_GAME, [this, value] { userData.gold = ClampToInt(static_cast<long long>(userData.gold) + value); });
    if (auto* above = SaveDataAbove::Get()) above->RefreshGold();
}

void UserDataManager::UseGold(int useGold) {
    Change(TOUCH_GAME,
           [this, useGold] { userData.gold = ClampToInt(static_cast<long long>(userData.gold) - useGold); });
    if (auto* above = SaveDataAbove::Get()) above->RefreshGold();
}

void UserDataManager::CreditGold(int gold) {
    AddGoldDrop(std::max(gold, 0));
}

bool UserDataManager::Owns(Goods goods, int id) const {
    switch (goods) {
        case Goods::Ch:
            return inventory.IsHaveCh(id);
        case Goods::Punch:
            return inventory.IsHavePunch(id);
        case Goods::BaseMain:
            return idlist::Contains(userBaseItemData.mainObjectList, id);
        case Goods::BaseSub:
            return inventory.HasSubBaseItem(id);
    }
    return true;
}

bool UserDataManager::Purchase(Goods goods, int id, int price) {
    if (Owns(goods, id) || price < 0 || userData.gold < price) return false;
    Change(TOUCH_GAME | TOUCH_ITEMS | TOUCH_BASE | TOUCH_REWARD, [this, goods, id, price] {
        // Played again over a store read later, the purchase holds only if it still can.
        if (Owns(goods, id) || userData.gold < price) return;
        userData.gold -= price;
        switch (goods) {
            case Goods::Ch:
            case Goods::Punch: {
                const ItemType kind = goods == Goods::Ch ? ItemType::Ch : ItemType::Punch;
                if (kind == ItemType::Ch)
                    inventory.AddCharacter(id);
                else
                    inventory.AddPunch(id);
                rewards.RemoveMaxStep(kind, id);
                inventory.Equip(kind, id);
                break;
            }
            case Goods::BaseMain:
                inventory.AddMainBaseItem(id);
                break;
            case Goods::BaseSub:
                inventory.AddSubBaseItem(id);
                break;
        }
    });
    if (auto* above = SaveDataAbove::Get()) above->RefreshGold();
    return true;
}

void UserDataManager::GrantItem(ItemType itemType, int id, bool clearMark) {
    if (itemType != ItemType::Ch && itemType != ItemType::Punch) return;
    Change(TOUCH_ITEMS | TOUCH_REWARD, [this, itemType, id, clearMark] {
        if (itemType == ItemType::Ch)
            inventory.AddCharacter(id);
        else
            inventory.AddPunch(id);
        rewards.RemoveMaxStep(itemType, id);
        if (clearMark) inventory.RemoveNoti(itemType, id);
        inventory.Equip(itemType, id);
    });
}

bool UserDataManager::WelcomeVisitor(int id, int gold) {
    if (idlist::Contains(userBaseItemData.visitorList, id)) return false;
    Change(TOUCH_GAME | TOUCH_BASE, [this, id, gold] {
        if (!inventory.AddVisitor(id)) return;
        userData.gold = ClampToInt(static_cast<long long>(userData.gold) + std::max(gold, 0));
    });
    if (auto* above = SaveDataAbove::Get()) above->RefreshGold();
    return true;
}

// ---- Characters and punches ----

void UserDataManager::AddCharacter(int id) {
    if (!inventory.IsHaveCh(id)) Change(TOUCH_ITEMS, [this, id] { inventory.AddCharacter(id); });
}

void UserDataManager::AddPunch(int id) {
    if (!inventory.IsHavePunch(id)) Change(TOUCH_ITEMS, [this, id] { inventory.AddPunch(id); });
}

bool UserDataManager::IsHaveCh(int id) const {
    return inventory.IsHaveCh(id);
}
bool UserDataManager::IsHavePunch(int id) const {
    return inventory.IsHavePunch(id);
}

void UserDataManager::EquipItem(ItemType itemType, int id) {
    Change(TOUCH_ITEMS, [this, itemType, id] { inventory.Equip(itemType, id); });
}

void UserDataManager::SaveInvenNoti(ItemType itemType, int id) {
    if (itemType == ItemType::Ch      ? !idlist::Contains(userItemData.chNotiList, id)
        : itemType == ItemType::Punch ? !idlist::Contains(userItemData.punchNotiList, id)
                                      : false)
        Change(TOUCH_ITEMS, [this, itemType, id] { inventory.AddNoti(itemType, id); });
}

void UserDataManager::RemoveInvenNoti(ItemType itemType, int id) {
    if (itemType == ItemType::Ch || itemType == ItemType::Punch)
        Change(TOUCH_ITEMS, [this, itemType, id] { inventory.RemoveNoti(itemType, id); });
}

// ---- Clear-reward track ----

int UserDataManager::GetRewardIndex() const {
    const auto* tables = TableManager::instance();
    return tables ? rewards.NextIndex(tables->RewardInfoList(), inventory) : 0;
}

void UserDataManager::RemoveRewardStep() {
    Change(TOUCH_REWARD, [this] { userRewardStepData.currentStep = 0; });
}

void UserDataManager::SaveRewardStep(int step) {
    Change(TOUCH_REWARD, [this, step] { userRewardStepData.currentStep = std::max(step, 0); });
}

void UserDataManager::AddMaxStep(ItemType itemType, int id) {
    Change(TOUCH_REWARD, [this, itemType, id] { rewards.AddMaxStep(itemType, id); });
}

void UserDataManager::RemoveMaxStep(ItemType itemType, int id) {
    Change(TOUCH_REWARD, [this, itemType, id] { rewards.RemoveMaxStep(itemType, id); });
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
    Change(TOUCH_REWARD, [this] { rewards.ClearUnLockRewards(); });
}

// ---- Drill uses ----

int UserDataManager::GetDrillCount() const {
    return std::clamp(ReadKey(DRILL_COUNT, 2), 0, MAX_DRILL_COUNT);
}

void UserDataManager::UseDrillCount(int count) {
    WriteKey(DRILL_COUNT, std::max(count - 1, 0), true);
}

void UserDataManager::SaveDrillCount(int count) {
    WriteKey(DRILL_COUNT, std::clamp(count, 0, MAX_DRILL_COUNT), true);
}

// ---- Base room ----

void UserDataManager::AddMainBaseItem(int id) {
    if (!idlist::Contains(userBaseItemData.mainObjectList, id))
        Change(TOUCH_BASE, [this, id] { inventory.AddMainBaseItem(id); });
}

void UserDataManager::AddSubBaseItem(int id) {
    if (!inventory.HasSubBaseItem(id)) Change(TOUCH_BASE, [this, id] { inventory.AddSubBaseItem(id); });
}

void UserDataManager::AddVisitor(int id) {
    if (!idlist::Contains(userBaseItemData.visitorList, id))
        Change(TOUCH_BASE, [this, id] { inventory.AddVisitor(id); });
}

bool UserDataManager::IsRemainVisitor() const {
    const auto* tables = TableManager::instance();
    return tables && inventory.IsRemainVisitor(tables->VisitorInfoList());
}

int UserDataManager::GetCurrentVisitorId() {
    const auto* tables = TableManager::instance();
    if (!tables) return -1;
    const int id = inventory.NextVisitor(tables->VisitorInfoList());
    if (id >= 0) Change(TOUCH_BASE, [] {});
    return id;
}
