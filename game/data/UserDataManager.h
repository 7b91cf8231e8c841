#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"
#include "game/data/DailyRecord.h"
#include "game/data/Inventory.h"
#include "game/data/ModeProgress.h"
#include "game/data/RewardTrack.h"
#include "game/data/UserRecordStore.h"
#include "game/data/UserRecords.h"
#include "game/data/UserSettings.h"

/// Everything the game remembers between runs, in the settings store: four
/// encrypted records, the stars of every stage, and small flags and counters.
///
/// The manager owns persistence: every change of the player's state is one
/// operation that stores every record it touches in one transaction, or none
/// of them. The bookkeeping is done by its parts (progress, inventory, reward
/// track, daily record, settings); each operation below hands the change to
/// its part and stores the outcome.
class UserDataManager : public SceneSingleton<UserDataManager> {
    RH_COMPONENT(UserDataManager)
public:
    /// The build's record key (32 ASCII characters). Never logged.
    static inline const std::string& key = UserRecordStore::key;

    // Loading and saving.
    void Load(std::function<void()> action) override;
    void Save();
    void SaveItem();
    void SaveBaseItem();
    void SaveReward();
    void LoadMode();
    void SetInitModeData();
    void SaveSound(bool on);
    void SaveVibration(bool on);
    void SaveRate(int value);
    void SetPlayerConfig();
    void SaveStage();

    void ResetAllData();
    void ResetStageData();
    void ResetItemData();
    void ResetRewardData();
    void ResetBaseItemData();
    void ResetGoldData();

    // Stars and stage progress. rate counts from 0 (one star); -1 is a skipped stage.
    void SaveModeInfo(int mode, int stageNo, int rate);
    /// A stage's result, stored as one: its stars (and so the mode's last
    /// cleared stage) and the clear gold. reported (the analytics line) runs
    /// only once they are stored: now, or when a later retry stores them.
    /// False when the store refused them; play goes on from memory.
    bool SaveStageResult(int mode, int stageNo, int rate, int gold, std::function<void()> reported = {});
    /// True once when this clear gold was already stored with the stage result.
    bool ClaimClearGold(int gold);
    /// What the last stored clear did to the reward meter (once); none when no clear moved it.
    std::optional<RewardMeterAdvance> TakeClearMeter();
    /// Moves the reward meter one step as its own operation (the clear does it itself).
    RewardMeterAdvance AdvanceRewardMeter();
    int GetStageRate(int mode, int stageNo) const;
    int GetModeAllRate(int mode) const;
    /// Highest stage recorded in the mode (skipped ones count); 0 if none.
    int GetModeLastClearStageNo(int mode) const;
    bool ClearCurrentGroup(int mode, int group, int stageNo) const;

    // Operations that change what the player owns; each is stored whole or not at all.
    /// Buys a character, punch or base-room object for its price in gold: the
    /// gold, the owned list, the equip (characters and punches) and the reward
    /// track's lists. False (nothing changed) when it is owned or the gold is short.
    bool Purchase(Goods goods, int id, int price);
    bool Owns(Goods goods, int id) const;
    /// Gives a character or punch (a watched advertisement, a reached reward): owned, equipped, off the track.
    /// clearMark also takes the item's "new" mark off.
    void GrantItem(ItemType itemType, int id, bool clearMark = false);
    /// Gold paid for a watched advertisement (the multiplied clear bonus, the room's unlock gold).
    void CreditGold(int gold);
    /// A visitor's welcome: the visitor recorded and its gold paid, together; false if it was already welcomed.
    bool WelcomeVisitor(int id, int gold);
    /// Some progress is held in memory only: the store refused it, or could not be read at start.
    bool Unsaved() const { return unsaved; }
    /// Seconds between retries while progress is unsaved.
    static constexpr float RETRY_SECONDS = 3.0f;
    /// More drills than this are no count the game gives.
    static constexpr int MAX_DRILL_COUNT = 99;
    /// The longest reward meter the store accepts when the meter's length is not known.
    static constexpr int MAX_METER_STEPS = 1000;

    // Daily stages. day is 20270131-style.
    /// A daily clear, stored as one: the day's best stars and the clear gold. Otherwise as SaveStageResult.
    bool SaveDailyResult(int day, int rate, int gold, std::function<void()> reported = {});
    /// The days cleared, their stars and the streak.
    const DailyRecord& Daily() const { return daily; }

    // Mode unlocking.
    /// 0 not yet, 1 unlock offered now, 2 past the offer, 3 free.
    int CheckNextModeUnLock(int mode) const;
    int GetUnLockMode(int mode) const;
    void SaveUnLockMode(int mode);
    int GetModeGroupClear(int mode, int group) const;
    void SaveModeGroupClear(int mode, int group);
    int GetLastPlayMode() const;
    void SaveLastPlayMode(int mode);

    // Gold. Callers check the price first.
    void AddGoldDrop(int value);
    void UseGold(int useGold);

    // Characters and punches.
    void AddCharacter(int id);
    void AddPunch(int id);
    bool IsHaveCh(int id) const { return inventory.IsHaveCh(id); }
    bool IsHavePunch(int id) const { return inventory.IsHavePunch(id); }
    void EquipItem(ItemType itemType, int id);
    void SaveInvenNoti(ItemType itemType, int id);
    /// id 0 clears the whole list.
    void RemoveInvenNoti(ItemType itemType, int id);

    // Clear-reward track.
    /// Index of the next reward row to offer; 0 when every row is done this pass.
    int GetRewardIndex() const;
    void RemoveRewardStep();
    void AddMaxStep(ItemType itemType, int id);
    void RemoveMaxStep(ItemType itemType, int id);
    bool IsMaxStepCh(int id) const { return rewards.StepsFull(ItemType::Ch, id); }
    bool IsMaxStepPunch(int id) const { return rewards.StepsFull(ItemType::Punch, id); }
    bool IsUnLockRewardCh(int id) const { return rewards.Offered(ItemType::Ch, id); }
    bool IsUnLockRewardPunch(int id) const { return rewards.Offered(ItemType::Punch, id); }
    bool IsRewardBaseSubItem(int id) const { return rewards.Offered(ItemType::BaseSub, id); }
    void ClearUnLockRewardIndex();

    // Drill uses.
    int GetDrillCount() const;
    void UseDrillCount(int count);
    void SaveDrillCount(int count);

    // Base room.
    void AddMainBaseItem(int id);
    void AddSubBaseItem(int id);
    void AddVisitor(int id);
    bool IsRemainVisitor() const;
    /// The next uninvited visitor after the last one shown, wrapping; -1 if none is left.
    int GetCurrentVisitorId();

    // Read-only views; lists are the live lists.
    int PlayStage() const { return progress.game.playStage; }
    int Gold() const { return progress.game.gold; }
    int StageAllClear() const { return progress.game.allClear; }
    const std::vector<int>& ChList() const { return inventory.items.chList; }
    const std::vector<int>& PunchList() const { return inventory.items.punchList; }
    const std::vector<int>& ChNotiList() const { return inventory.items.chNotiList; }
    const std::vector<int>& PunchNotiList() const { return inventory.items.punchNotiList; }
    const std::vector<int>& MainBaseItemList() const { return inventory.base.mainObjectList; }
    const std::vector<int>& SubBaseItemList() const { return inventory.base.subObjectList; }
    const std::vector<int>& VisitorList() const { return inventory.base.visitorList; }
    int RewardCurrentStep() const { return rewards.data.currentStep; }
    int EquipChId() const { return inventory.items.equipChId; }
    int EquipPunchId() const { return inventory.items.equipPunchId; }
    int Sound() const { return settings.sound; }
    int Vibration() const { return settings.vibration; }
    int Rate() const { return settings.rate; }
    int StageType() const { return settings.stageType; }

private:
    void Update() override;

    // The records and their parts.
    UserRecordStore records;
    ModeProgress progress;
    Inventory inventory;
    RewardTrack rewards;
    DailyRecord daily;
    UserSettings settings;

    /// Record kinds an operation touches.
    enum Touch : unsigned {
        TOUCH_GAME = 1,
        TOUCH_ITEMS = 2,
        TOUCH_BASE = 4,
        TOUCH_REWARD = 8,
        TOUCH_MODES = 16,
        TOUCH_DAILY = 32,
        TOUCH_ALL = 63
    };
    /// Runs change on the memory and stores the records it touches as one
    /// transaction (everything, when earlier progress waits unsaved). While the
    /// store is unread the change is kept to be played again on what it holds.
    bool Change(unsigned touched, const std::function<void()>& change);
    /// A clear as one change: what record keeps of it, its gold and the meter's step; reported
    /// runs once it is stored (now, or with the retry that stores it).
    bool SaveClear(unsigned touched, int rate, int gold, std::function<void()> record, std::function<void()> reported);
    /// Stores everything held in memory again, as one; true when it went in.
    bool RetrySave();
    /// Gold moved by a change, then the counter redrawn.
    void ChangeGold(long long delta);
    bool WriteTouched(unsigned touched);
    /// Notes a write the store refused, so that a retry writes it again.
    bool Stored(bool ok);
    /// Small keys (unlocks, counters) go through here so that a refused one is written again with the records.
    void WriteKey(const std::string& storeKey, int value, bool flush);
    int ReadKey(const std::string& storeKey, int fallback) const;
    /// Applies firstRun and stores the record when it was absent or damaged.
    template <class R>
    void LoadRecord(const char* storeKey, R& record, void (*firstRun)(R&));
    void LoadFromStore();
    /// This run's memory as a first run's: nothing read, nothing earned.
    void FirstRunInMemory();
    /// The store became readable: read it, then play this run's changes over it.
    void Merge();

    // What persistence keeps while the store refuses or cannot be read.
    bool blind = false;
    std::vector<std::function<void()>> journal;
    std::map<std::string, int> pendingKeys;
    std::optional<RewardMeterAdvance> clearMeter;
    bool unsaved = false;
    float retryIn = 0;
    int bankedClearGold = -1;
    std::vector<std::function<void()>> pendingReports;
};
