/*
 * Holds the player's progress in memory and keeps the settings store in step with it. Most setters
 * hand a closure to Change, which runs it on progress, inventory, rewards or daily and writes the
 * touched records in one transaction; single numbers go through WriteKey. After a failed write the
 * manager is "unsaved", and Update retries with RetrySave, which writes everything. If the store
 * could not be read it is "blind": play goes on from first-run values, changes are also journaled,
 * and Merge replays them once the store can be read. Load must come before the other calls, since
 * it replaces what memory holds.
 */
#include "game/data/UserDataManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/data/SaveDataAbove.h"
#include "game/data/TableManager.h"

using Keys = UserRecordStore;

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

// Without a SaveDataAbove the length is 0, which means an unknown length to KeepInRange.
int MeterLength() {
    return SaveDataAbove::Get() ? SaveDataAbove::Get()->RewardMeterLength() : 0;
}

void RefreshGold() {
    if (auto* above = SaveDataAbove::Get()) above->RefreshGold();
}

}  // namespace

// ---- Persistence ----

bool UserDataManager::Stored(bool ok) {
    // Passes ok through and reacts only to the first failure, so the log line and
    // SaveTrouble(true) come once per spell of trouble. A success here does not end the spell: it
    // covers one write, while RetrySave covers them all. Without a store there is nothing to
    // retry.
    if (!ok && records.Store() && !unsaved) {
        unsaved = true;
        retryIn = RETRY_SECONDS;
        eng::Log::Error("UserDataManager: progress could not be saved; it is kept for this run and saving is retried");
        if (auto* above = SaveDataAbove::Get()) above->SaveTrouble(true);
    }
    return ok;
}

// Stops writing at the first failure, so it must run inside a transaction, as Change and RetrySave
// do; otherwise the records before the failure would be stored without the rest.
bool UserDataManager::WriteTouched(unsigned touched) {
    bool all = true;
    if (touched & TOUCH_GAME) all = all && records.Save(Keys::GAME_DATA, progress.game);
    if (touched & TOUCH_ITEMS) all = all && records.Save(Keys::GAME_ITEM_DATA, inventory.items);
    if (touched & TOUCH_BASE) all = all && records.Save(Keys::GAME_BASE_ITEM_DATA, inventory.base);
    if (touched & TOUCH_REWARD) all = all && records.Save(Keys::GAME_REWARD_DATA, rewards.data);
    if (touched & TOUCH_DAILY) all = all && records.Save(Keys::GAME_DAILY_DATA, daily.data);
    // The mask does not say which mode changed, so every mode with stars is written. An empty text
    // has nothing to store and counts as success.
    if (touched & TOUCH_MODES)
        for (const auto& [mode, stages] : progress.rates) {
            const std::string text = progress.Encode(mode);
            all = all && (text.empty() || records.SetString(Keys::ModeInfoKey(mode), text));
        }
    return all;
}

// The change is made in memory first and stays there even if saving fails; the result tells only
// whether it was saved, and is true when there is no store. The closure may run a second time in
// Merge, on other data, so it must capture its inputs by value and apply a step (add 50 gold), not
// a total worked out beforehand.
bool UserDataManager::Change(unsigned touched, const std::function<void()>& change) {
    change();
    if (!records.Store()) return true;
    if (blind) {
        // Played again on what the store holds once it can be read.
        journal.push_back(change);
        return Stored(false);
    }
    // Earlier changes are still missing from the store and touched names only this one's records,
    // so everything is written.
    if (unsaved) return RetrySave();
    const bool ok = records.Transaction([&] { return WriteTouched(touched); });
    if (ok) records.Flush();
    return Stored(ok);
}

// A value that cannot be written waits in pendingKeys, where a newer value for the same key
// replaces it.
void UserDataManager::WriteKey(const std::string& storeKey, int value, bool flush) {
    if (!records.Store()) return;
    if (blind || !records.SetInt(storeKey, value)) {
        pendingKeys[storeKey] = value;
        Stored(false);
        return;
    }
    // An older waiting value must go. If 3 had failed and 2 is now stored, ReadKey would still
    // answer 3 and the next RetrySave would write 3 over the 2.
    pendingKeys.erase(storeKey);
    if (flush) records.Flush();
}

// A waiting value is newer than the stored one, so it is looked up first.
int UserDataManager::ReadKey(const std::string& storeKey, int fallback) const {
    if (auto it = pendingKeys.find(storeKey); it != pendingKeys.end()) return it->second;
    return records.GetInt(storeKey, fallback);
}

// Writes all records and waiting keys as one transaction. On failure nothing is cleared, so the
// next try starts from the same state. A store that has not been read is left alone, because
// writing would replace contents this run has not seen.
bool UserDataManager::RetrySave() {
    auto* store = records.Store();
    if (!store || blind || store->Unread()) return false;
    const bool ok = records.Transaction([this] {
        if (!WriteTouched(TOUCH_ALL)) return false;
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
    // Moved out before running: a report may lead to another clear, which could add to
    // pendingReports during the loop. They run last, when the progress they speak of is stored.
    auto reports = std::move(pendingReports);
    pendingReports.clear();
    for (auto& report : reports)
        if (report) report();
    return true;
}

// Does nothing while saving works. In trouble it counts down in unscaled time and makes one
// attempt per RETRY_SECONDS; the timer is set again before the attempt, so a failed one also waits
// the full time.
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

// Any outcome but Read gives the record its first-run values and writes it back at once. With a
// null firstRun the record is saved as Load left it.
template <class R>
void UserDataManager::LoadRecord(const char* storeKey, R& record, void (*firstRun)(R&)) {
    if (records.Load(storeKey, record) == UserRecordStore::Loaded::Read) return;
    if (firstRun) firstRun(record);
    Stored(records.Save(storeKey, record));
}

// action runs on both paths, before Load returns, so the caller need not know whether a store
// exists.
void UserDataManager::Load(std::function<void()> action) {
    if (!records.Store()) {
        eng::Log::Warning("UserDataManager: no settings store; progress is kept for this run only");
        rewards.data.index = 1;
        if (action) action();
        return;
    }
    LoadFromStore();
    if (action) action();
}

void UserDataManager::FirstRunInMemory() {
    progress = ModeProgress{};
    FirstRunGame(progress.game);
    inventory = Inventory{};
    FirstRunItems(inventory.items);
    rewards = RewardTrack{};
    FirstRunReward(rewards.data);
    daily = DailyRecord{};
}

// The order matters: the game record comes first because the old track's playStage decides on the
// migration, and the ranges are checked only after the stars are in. It runs at start-up and again
// from Merge.
void UserDataManager::LoadFromStore() {
    // What memory held before is not the store's: a load reads the store alone.
    progress = ModeProgress{};
    inventory = Inventory{};
    rewards = RewardTrack{};
    daily = DailyRecord{};
    // Cleared so that the flush near the end answers only to damage found by this load.
    records.damagedFound = false;
    LoadRecord<UserData>(Keys::GAME_DATA, progress.game, FirstRunGame);
    LoadRecord<UserItemData>(Keys::GAME_ITEM_DATA, inventory.items, FirstRunItems);
    LoadRecord<UserBaseItemData>(Keys::GAME_BASE_ITEM_DATA, inventory.base, nullptr);
    LoadRecord<UserRewardStepData>(Keys::GAME_REWARD_DATA, rewards.data, FirstRunReward);
    LoadRecord<UserDailyData>(Keys::GAME_DAILY_DATA, daily.data, nullptr);

    const auto* tables = TableManager::instance();
    bool modeKeys = false;
    if (tables)
        for (int mode : tables->ModeNums) modeKeys = modeKeys || records.HasKey(Keys::ModeInfoKey(mode));
    // MODE_INFO_DATA is the mark that stars are kept per mode. With the mark, or with stars but no
    // mark, they are read as they are; only a store with neither goes through the migration.
    if (records.HasKey(Keys::MODE_INFO_DATA)) {
        LoadMode();
    } else if (modeKeys) {
        // Per-mode stars without their mark are no old save: the stars stand and the mark is written back.
        eng::Log::Error("UserDataManager: \"{}\" is missing, but per-mode stars are saved; they are kept as they are",
                        Keys::MODE_INFO_DATA);
        LoadMode();
        WriteKey(Keys::MODE_INFO_DATA, 1, true);
    } else {
        // The first load of a store from before per-mode stars: the old single track becomes mode 1,
        // written as one with the mark that it was done.
        if (progress.game.playStage > 0) SetInitModeData();
        // If the mark were stored without the stars, the next load would skip the migration and
        // the old progress would not reach mode 1.
        Stored(records.Transaction([this] {
            const std::string text = progress.Encode(1);
            return (text.empty() || records.SetString(Keys::ModeInfoKey(1), text)) &&
                   records.SetInt(Keys::MODE_INFO_DATA, 1);
        }));
        records.Flush();
    }
    // Runs after every branch above, so migrated stars are checked as loaded ones are.
    progress.KeepInRange(tables);
    inventory.KeepInRange(tables);
    rewards.KeepInRange(MeterLength(), MAX_METER_STEPS);
    daily.KeepInRange();
    settings.Load(records);
    if (records.damagedFound) records.Flush();

    // Replaces whatever the steps above left in memory. Stored(false) then starts the retry timer,
    // which leads Update to Merge.
    if (records.Store()->Unread()) {
        // Nothing of it was seen: play as from a first run in memory, never written over it.
        blind = true;
        FirstRunInMemory();
        settings.sound = 1;
        settings.vibration = 1;
        settings.rate = 0;
        eng::Log::Error(
            "UserDataManager: the save could not be read; this run plays from a first run in memory, and what it "
            "earns is added to the save once it can be read");
        Stored(false);
    }
}

// Puts this run's changes on top of the real save. With 500 gold stored and 120 earned while
// blind, the load brings back 500 and the replay adds 120, giving 620; writing memory as it stood
// would have left 120.
void UserDataManager::Merge() {
    auto changes = std::move(journal);
    journal.clear();
    // Must be cleared before the load, which sets it again if the store still cannot be read. In
    // that case the journal goes back and waits for the next try.
    blind = false;
    LoadFromStore();
    if (blind) {
        journal = std::move(changes);
        return;
    }
    // Called directly, not through Change, so they are neither journaled again nor saved one by
    // one; RetrySave below writes the sum.
    for (const auto& change : changes) change();
    // Replayed clears set clearMeter again, and their result screens are past.
    clearMeter.reset();
    eng::Log::Info("UserDataManager: the save can be read again; {} changes of this run were added to it",
                   changes.size());
    // Should RetrySave fail, this keeps Update trying.
    unsaved = true;
    RetrySave();
    RefreshGold();
}

// ---- Loading and saving ----

void UserDataManager::Save() {
    Stored(records.Save(Keys::GAME_DATA, progress.game));
}
void UserDataManager::SaveItem() {
    Stored(records.Save(Keys::GAME_ITEM_DATA, inventory.items));
}
void UserDataManager::SaveBaseItem() {
    Stored(records.Save(Keys::GAME_BASE_ITEM_DATA, inventory.base));
}
void UserDataManager::SaveReward() {
    Stored(records.Save(Keys::GAME_REWARD_DATA, rewards.data));
}

// Starts from no stars, and without tables stays there, because the table's ModeNums say which
// keys to read. A mode with no text is skipped and has no stars.
void UserDataManager::LoadMode() {
    progress.rates.clear();
    auto* tables = TableManager::instance();
    if (!records.Store() || !tables) return;
    for (int mode : tables->ModeNums) {
        const std::string storeKey = Keys::ModeInfoKey(mode);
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
        // Text that cannot be decoded is set aside now, before a later save of this mode writes
        // over its key.
        if (!progress.Decode(mode, storeKey, text)) records.KeepDamaged(storeKey, text);
    }
}

// Changes memory only; LoadFromStore stores the result together with the mark.
void UserDataManager::SetInitModeData() {
    progress.MigrateTrack(TableManager::instance());
}

void UserDataManager::SaveSound(bool on) {
    settings.sound = on ? 1 : 0;
    WriteKey(Keys::SOUND, settings.sound, true);
}

void UserDataManager::SaveVibration(bool on) {
    settings.vibration = on ? 1 : 0;
    // Not flushed here, unlike sound and rate: the value goes out with a later flush.
    WriteKey(Keys::VIBRATION, settings.vibration, false);
}

void UserDataManager::SaveRate(int value) {
    settings.rate = value;
    WriteKey(Keys::RATE, settings.rate, true);
}

void UserDataManager::SetPlayerConfig() {
    const std::string debugText = settings.DrawPlayerConfig(records);
    if (auto* above = SaveDataAbove::Get()) above->ShowDebugText(debugText);
}

// The stage number is read now and captured, so a replay in Merge uses the stage of this moment
// and not the one the sequencer has reached by then.
void UserDataManager::SaveStage() {
    const int current = SaveDataAbove::Get() ? SaveDataAbove::Get()->CurrentStageNo() : 0;
    Change(TOUCH_GAME, [this, current] { progress.RaiseTrack(current); });
}

// Clears the store only; progress, inventory, rewards and daily keep their values in memory until
// the next Load.
void UserDataManager::ResetAllData() {
    records.DeleteAll();
}
void UserDataManager::ResetStageData() {
    Change(TOUCH_GAME, [this] { progress.game.playStage = 0; });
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
    Change(TOUCH_GAME, [this] { progress.game.gold = 0; });
}

// ---- Stars and stage progress ----

void UserDataManager::SaveModeInfo(int mode, int stageNo, int rate) {
    Change(TOUCH_MODES, [this, mode, stageNo, rate] { progress.Record(mode, stageNo, rate); });
}

// Common path of stage and daily clears: record the stars, add the gold, step the meter, all in
// one Change. A negative rate leaves the meter alone, and negative gold counts as 0. False means
// the clear is not stored yet; it still counts in memory, and reported waits in pendingReports
// until RetrySave succeeds.
bool UserDataManager::SaveClear(unsigned touched, int rate, int gold, std::function<void()> record,
                                std::function<void()> reported) {
    bankedClearGold = std::max(gold, 0);
    // Otherwise a clear that does not move the meter would hand out the previous clear's advance.
    clearMeter.reset();
    // By value: an unread store keeps the change to play it again later.
    const bool ok = Change(touched, [this, rate, gold, record = std::move(record)] {
        record();
        progress.AddGold(std::max(gold, 0));
        // Step may offer an item and mark it new in the inventory, which is why both callers touch
        // the item record too.
        if (rate >= 0) clearMeter = rewards.Step(TableManager::instance(), MeterLength(), inventory);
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
        [this, day, rate] { daily.Record(day, rate); }, std::move(reported));
}

// Adds no gold: it confirms that SaveClear has already added this amount, and does so once. After
// a clear worth 50, claiming 40 fails and leaves the 50 claimable, claiming 50 succeeds, and a
// second 50 fails because the bank is then -1.
bool UserDataManager::ClaimClearGold(int gold) {
    if (bankedClearGold < 0 || bankedClearGold != std::max(gold, 0)) return false;
    bankedClearGold = -1;
    return true;
}

// Hands out the last clear's advance once; a second call, or a clear that did not move the meter,
// gives nullopt.
std::optional<RewardMeterAdvance> UserDataManager::TakeClearMeter() {
    auto meter = clearMeter;
    clearMeter.reset();
    return meter;
}

// Moves the meter without a clear. Change runs its closure before it saves, so the advance is
// there to take even when saving fails.
RewardMeterAdvance UserDataManager::AdvanceRewardMeter() {
    Change(TOUCH_ITEMS | TOUCH_REWARD,
           [this] { clearMeter = rewards.Step(TableManager::instance(), MeterLength(), inventory); });
    return TakeClearMeter().value_or(RewardMeterAdvance{});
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
    return progress.ClearsGroup(TableManager::instance(), mode, group, stageNo);
}

// ---- Mode unlocking ----

int UserDataManager::CheckNextModeUnLock(int mode) const {
    const auto* above = SaveDataAbove::Get();
    return progress.NextModeUnLock(mode, above ? above->ModeUnLockClearStageNo() : std::vector<int>{},
                                   above ? above->ModeFreeUnLockClearStageNo() : std::vector<int>{});
}

// Mode 1 is open without any key; for the others a value other than 0 means unlocked.
int UserDataManager::GetUnLockMode(int mode) const {
    return mode == 1 ? 1 : ReadKey(Keys::UnLockModeKey(mode), 0) != 0 ? 1 : 0;
}
void UserDataManager::SaveUnLockMode(int mode) {
    WriteKey(Keys::UnLockModeKey(mode), 1, true);
}
int UserDataManager::GetModeGroupClear(int mode, int group) const {
    return ReadKey(Keys::ModeGroupClearKey(mode, group), 0) != 0 ? 1 : 0;
}
void UserDataManager::SaveModeGroupClear(int mode, int group) {
    WriteKey(Keys::ModeGroupClearKey(mode, group), 1, true);
}

// A saved mode that the stage table does not list falls back to 1. While no modes are loaded the
// saved number is returned unchecked.
int UserDataManager::GetLastPlayMode() const {
    const int mode = ReadKey(Keys::LAST_PLAY_MODE, 1);
    const auto* tables = TableManager::instance();
    if (tables && !tables->ModeNums.empty() &&
        std::find(tables->ModeNums.begin(), tables->ModeNums.end(), mode) == tables->ModeNums.end())
        return 1;
    return mode;
}
void UserDataManager::SaveLastPlayMode(int mode) {
    WriteKey(Keys::LAST_PLAY_MODE, mode, true);
}

// ---- Gold ----

void UserDataManager::ChangeGold(long long delta) {
    Change(TOUCH_GAME, [this, delta] { progress.AddGold(delta); });
    RefreshGold();
}
void UserDataManager::AddGoldDrop(int value) {
    ChangeGold(value);
}
void UserDataManager::UseGold(int useGold) {
    // Widened before the minus, because the negative of the lowest int does not fit in an int.
    ChangeGold(-static_cast<long long>(useGold));
}
void UserDataManager::CreditGold(int gold) {
    // A negative amount is taken as 0, while AddGoldDrop passes its sign on.
    ChangeGold(std::max(gold, 0));
}

// ---- What the player owns ----

bool UserDataManager::Owns(Goods goods, int id) const {
    return inventory.Owns(goods, id);
}

// False means nothing changed: already owned, a negative price or too little gold; a price equal
// to the gold is accepted. True means bought in memory, even if the save has to be retried.
bool UserDataManager::Purchase(Goods goods, int id, int price) {
    if (Owns(goods, id) || price < 0 || Gold() < price) return false;
    Change(TOUCH_GAME | TOUCH_ITEMS | TOUCH_BASE | TOUCH_REWARD, [this, goods, id, price] {
        // Played again over a store read later, the purchase holds only if it still can.
        if (Owns(goods, id) || Gold() < price) return;
        progress.AddGold(-static_cast<long long>(price));
        // Take names the item's type, and the item then leaves the full-step list, as it does in
        // GrantItem.
        rewards.RemoveMaxStep(inventory.Take(goods, id), id);
    });
    RefreshGold();
    return true;
}

// Gives a character or punch without payment; other item types are ignored.
void UserDataManager::GrantItem(ItemType itemType, int id, bool clearMark) {
    if (itemType != ItemType::Ch && itemType != ItemType::Punch) return;
    Change(TOUCH_ITEMS | TOUCH_REWARD, [this, itemType, id, clearMark] {
        inventory.Grant(itemType, id, clearMark);
        rewards.RemoveMaxStep(itemType, id);
    });
}

bool UserDataManager::WelcomeVisitor(int id, int gold) {
    if (inventory.HasVisitor(id)) return false;
    Change(TOUCH_GAME | TOUCH_BASE, [this, id, gold] {
        // Gold is paid only if the visitor was really added, so a replay over a save that already
        // has this visitor does not pay again.
        if (inventory.AddVisitor(id)) progress.AddGold(std::max(gold, 0));
    });
    RefreshGold();
    return true;
}

// An owned character causes no change and so no write; the other Add methods guard in the same
// way.
void UserDataManager::AddCharacter(int id) {
    if (!inventory.IsHaveCh(id)) Change(TOUCH_ITEMS, [this, id] { inventory.AddCharacter(id); });
}
void UserDataManager::AddPunch(int id) {
    if (!inventory.IsHavePunch(id)) Change(TOUCH_ITEMS, [this, id] { inventory.AddPunch(id); });
}
void UserDataManager::EquipItem(ItemType itemType, int id) {
    Change(TOUCH_ITEMS, [this, itemType, id] { inventory.Equip(itemType, id); });
}
// Only characters and punches carry the mark, and one already marked is not written again.
void UserDataManager::SaveInvenNoti(ItemType itemType, int id) {
    const bool listed = itemType == ItemType::Ch || itemType == ItemType::Punch;
    if (listed && !inventory.HasNoti(itemType, id))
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
    Change(TOUCH_REWARD, [this] { rewards.data.currentStep = 0; });
}
void UserDataManager::AddMaxStep(ItemType itemType, int id) {
    Change(TOUCH_REWARD, [this, itemType, id] { rewards.AddMaxStep(itemType, id); });
}
void UserDataManager::RemoveMaxStep(ItemType itemType, int id) {
    Change(TOUCH_REWARD, [this, itemType, id] { rewards.RemoveMaxStep(itemType, id); });
}
void UserDataManager::ClearUnLockRewardIndex() {
    Change(TOUCH_REWARD, [this] { rewards.ClearUnLockRewards(); });
}

// ---- Drill uses ----

int UserDataManager::GetDrillCount() const {
    return std::clamp(ReadKey(Keys::DRILL_COUNT, 2), 0, MAX_DRILL_COUNT);
}
// count is what the caller had before this use, not read from the store: 3 stores 2, and 0 stays
// 0.
void UserDataManager::UseDrillCount(int count) {
    WriteKey(Keys::DRILL_COUNT, std::max(count - 1, 0), true);
}
void UserDataManager::SaveDrillCount(int count) {
    WriteKey(Keys::DRILL_COUNT, std::clamp(count, 0, MAX_DRILL_COUNT), true);
}

// ---- Base room ----

void UserDataManager::AddMainBaseItem(int id) {
    if (!inventory.HasMainBaseItem(id)) Change(TOUCH_BASE, [this, id] { inventory.AddMainBaseItem(id); });
}
void UserDataManager::AddSubBaseItem(int id) {
    if (!inventory.HasSubBaseItem(id)) Change(TOUCH_BASE, [this, id] { inventory.AddSubBaseItem(id); });
}
void UserDataManager::AddVisitor(int id) {
    if (!inventory.HasVisitor(id)) Change(TOUCH_BASE, [this, id] { inventory.AddVisitor(id); });
}

bool UserDataManager::IsRemainVisitor() const {
    const auto* tables = TableManager::instance();
    return tables && inventory.IsRemainVisitor(tables->VisitorInfoList());
}

// Returns -1 without tables, and a negative id from NextVisitor is passed on without a write.
int UserDataManager::GetCurrentVisitorId() {
    const auto* tables = TableManager::instance();
    if (!tables) return -1;
    const int id = inventory.NextVisitor(tables->VisitorInfoList());
    // The empty change serves only to write the base record as NextVisitor left it. On a replay in
    // Merge it does nothing.
    if (id >= 0) Change(TOUCH_BASE, [] {});
    return id;
}
