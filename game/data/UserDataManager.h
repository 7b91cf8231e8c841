#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"
#include "game/data/Inventory.h"
#include "game/data/ModeProgress.h"
#include "game/data/RewardTrack.h"
#include "game/data/UserRecordStore.h"
#include "game/data/UserRecords.h"

/// What gold buys: the inventory's characters and punches, the base room's objects.
enum class Goods { Ch, Punch, BaseMain, BaseSub };

/// What one clear did to the reward meter, for the result screen to show.
struct RewardMeterAdvance {
    int rewardIndex = 0;   ///< the reward row the meter fills towards; 0: none left
    int step = 0;          ///< the step the meter shows now (the meter's length when reached)
    bool reached = false;  ///< the meter filled: the row's reward is offered
};

/// Everything the game remembers between runs, in the settings store: four
/// encrypted records, the stars of every stage, and small flags and counters.
/// Every change of the player's state is one operation that stores every
/// record it touches in one transaction, or none of them. The bookkeeping
/// lives in its parts (progress, inventory, reward track).
class UserDataManager : public SceneSingleton<UserDataManager> {
    RH_COMPONENT(UserDataManager)
public:
    using StageRates = ModeProgress::StageRates;
    using ModeRates = ModeProgress::ModeRates;

    /// The build's record key (32 ASCII characters). Never logged.
    static inline const std::string& key = UserRecordStore::key;

    // Settings-store keys.
    static constexpr const char* GAME_DATA = "GameData";
    static constexpr const char* GAME_ITEM_DATA = "GameItemData";
    static constexpr const char* GAME_BASE_ITEM_DATA = "GameBaseItemData";
    static constexpr const char* GAME_REWARD_DATA = "GameRewardData";
    static constexpr const char* GAME_DAILY_DATA = "GameDailyData";
    static constexpr const char* MODE_INFO_DATA = "ModeInfoData";
    static constexpr const char* SOUND = "Sound";
    static constexpr const char* VIBRATION = "Vibration";
    static constexpr const char* RATE = "Rate";
    static constexpr const char* LAST_PLAY_MODE = "LastPlayMode";
    static constexpr const char* DRILL_COUNT = "DrillCount";
    static constexpr const char* STAGE_TYPE = "StageType";
    static constexpr const char* AB_EXPERIMENT_GROUP = "ab_experiment_group";
    static constexpr const char* DAMAGED_SUFFIX = UserRecordStore::DAMAGED_SUFFIX;
    static std::string ModeInfoKey(int mode);
    static std::string UnLockModeKey(int mode);
    static std::string ModeGroupClearKey(int mode, int group);

    // Loading and saving.
    void Load(std::function<void()> action) override;
    void Save();
    void SaveItem();
    void SaveBaseItem();
    void SaveReward();
    void SaveDaily();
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
    /// The store could not be read at start: this run plays on from memory and is merged in once it can be.
    bool Unread() const { return blind; }
    /// Some progress is held in memory only: the store refused it.
    bool Unsaved() const { return unsaved; }
    /// Stores everything held in memory again, as one; true when it went in.
    bool RetrySave();
    /// Seconds between retries while progress is unsaved.
    static constexpr float RETRY_SECONDS = 3.0f;
    /// More drills than this are no count the game gives.
    static constexpr int MAX_DRILL_COUNT = 99;
    /// The longest reward meter the store accepts when the meter's length is not known.
    static constexpr int MAX_METER_STEPS = 1000;
    int GetStageRate(int mode, int stageNo) const;
    int GetModeAllRate(int mode) const;
    /// Highest stage recorded in the mode (skipped ones count); 0 if none.
    int GetModeLastClearStageNo(int mode) const;
    bool ClearCurrentGroup(int mode, int group, int stageNo) const;

    // Daily stages. day is 20270131-style.
    /// A daily clear, stored as one: the day's best stars and the clear gold. Otherwise as SaveStageResult.
    bool SaveDailyResult(int day, int rate, int gold, std::function<void()> reported = {});
    /// The day's best stars (0 one star .. 2 three), -1 when it was not cleared.
    int GetDailyRate(int day) const;
    /// Days cleared one after another up to today, or up to yesterday while today is still open.
    int GetDailyStreak(int today) const;
    /// Clears kept: enough for any streak a year long, and the saved text stays small.
    static constexpr size_t DAILY_KEPT = 400;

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
    bool IsHaveCh(int id) const;
    bool IsHavePunch(int id) const;
    void EquipItem(ItemType itemType, int id);
    void SaveInvenNoti(ItemType itemType, int id);
    /// id 0 clears the whole list.
    void RemoveInvenNoti(ItemType itemType, int id);

    // Clear-reward track.
    /// Index of the next reward row to offer; 0 when every row is done this pass.
    int GetRewardIndex() const;
    void RemoveRewardStep();
    /// Moves the reward meter to a step and saves it.
    void SaveRewardStep(int step);
    void AddMaxStep(ItemType itemType, int id);
    void RemoveMaxStep(ItemType itemType, int id);
    bool IsMaxStepCh(int id) const;
    bool IsMaxStepPunch(int id) const;
    bool IsUnLockRewardCh(int id) const;
    bool IsUnLockRewardPunch(int id) const;
    bool IsRewardBaseSubItem(int id) const;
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
    int PlayStage() const { return userData.playStage; }
    int Gold() const { return userData.gold; }
    int StageAllClear() const { return userData.allClear; }
    const std::vector<int>& ChList() const { return userItemData.chList; }
    const std::vector<int>& PunchList() const { return userItemData.punchList; }
    const std::vector<int>& ChNotiList() const { return userItemData.chNotiList; }
    const std::vector<int>& PunchNotiList() const { return userItemData.punchNotiList; }
    const std::vector<int>& MainBaseItemList() const { return userBaseItemData.mainObjectList; }
    const std::vector<int>& SubBaseItemList() const { return userBaseItemData.subObjectList; }
    const std::vector<int>& VisitorList() const { return userBaseItemData.visitorList; }
    int RewardCurrentStep() const { return userRewardStepData.currentStep; }
    int EquipChId() const { return userItemData.equipChId; }
    int EquipPunchId() const { return userItemData.equipPunchId; }
    int Sound() const { return sound; }
    int Vibration() const { return vibration; }
    int Rate() const { return rate; }
    int StageType() const { return stageType; }

private:
    UserRecordStore records;
    ModeProgress progress;
    Inventory inventory;
    RewardTrack rewards;

public:
    UserData userData;
    UserItemData& userItemData = inventory.items;
    UserBaseItemData& userBaseItemData = inventory.base;
    UserRewardStepData& userRewardStepData = rewards.data;
    UserDailyData userDailyData;
    int sound = 1;
    int vibration = 1;
    int rate = 0;
    int stageType = 0;
    ModeRates& ModeDataInfos = progress.rates;
    std::string ab_experiment_group;

private:
    void Update() override;
    /// Clamps (or leaves out) loaded values that no table or counter allows, with a log line each.
    void KeepInRange();
    void KeepDailyInRange();
    /// Notes a write the store refused, so that a retry writes it again.
    bool Stored(bool ok);
    /// Applies firstRun and saves when the record was absent or damaged.
    template <class R>
    void LoadRecord(const char* storeKey, R& record, void (*firstRun)(R&), void (UserDataManager::*save)());
    bool SaveModeInfoKey(int mode);
    /// Record kinds an operation touches.
    enum Touch : unsigned {
        TOUCH_GAME = 1,
        TOUCH_ITEMS = 2,
        TOUCH_BASE = 4,
        TOUCH_REWARD = 8,
        TOUCH_MODES = 16,
        TOUCH_DAILY = 32
    };
    /// Runs change on the memory and stores the records it touches as one
    /// transaction (everything, when earlier progress waits unsaved). While the
    /// store is unread the change is kept to be played again on what it holds.
    bool Change(unsigned touched, const std::function<void()>& change);
    /// A clear as one change: what record keeps of it, its gold and the meter's step; reported
    /// runs once it is stored (now, or with the retry that stores it).
    bool SaveClear(unsigned touched, int rate, int gold, std::function<void()> record, std::function<void()> reported);
    bool WriteTouched(unsigned touched);
    /// Small keys (unlocks, counters) go through here so that a refused one is written again with the records.
    void WriteKey(const std::string& storeKey, int value, bool flush);
    int ReadKey(const std::string& storeKey, int fallback) const;
    void LoadFromStore();
    /// The store became readable: read it, then play this run's changes over it.
    void Merge();
    RewardMeterAdvance StepMeter();
    bool blind = false;
    std::vector<std::function<void()>> journal;
    std::map<std::string, int> pendingKeys;
    std::optional<RewardMeterAdvance> clearMeter;
    bool unsaved = false;
    float retryIn = 0;
    int bankedClearGold = -1;
    std::vector<std::function<void()>> pendingReports;
    void Event(const std::string& name, std::vector<std::pair<std::string, std::string>> params = {}) const;
};
