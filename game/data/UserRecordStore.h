#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class SettingsStore;
}

/// The save records' side of the settings store: the encrypted records, the
/// plain integer flags, and keeping damaged text aside. Without a store every
/// call is a no-op and reads give their fallback.
class UserRecordStore {
public:
    /// The build's record key (32 ASCII characters). Saves written with one key
    /// are readable only with it. Never logged.
    static const std::string key;
    /// A damaged record's text is kept under its key plus this.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    enum class Loaded { Absent, Read, Damaged };

    // The keys.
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
    static std::string ModeInfoKey(int mode);
    static std::string UnLockModeKey(int mode);
    static std::string ModeGroupClearKey(int mode, int group);

    static eng::SettingsStore* Store();

    void Flush();
    int GetInt(std::string_view storeKey, int fallback) const;
    /// Writes answer false when the value was not stored (or there is no store).
    bool SetInt(std::string_view storeKey, int value);
    std::string GetString(std::string_view storeKey) const;
    bool SetString(std::string_view storeKey, std::string_view value);
    bool HasKey(std::string_view storeKey) const;
    /// The number stored under a key that should hold text, as text; none when it holds text or nothing.
    std::optional<std::string> NumberWhereTextBelongs(std::string_view storeKey) const;
    void DeleteAll();
    /// All of writes' values stored, or none; false (none) without a store.
    bool Transaction(const std::function<bool()>& writes);

    /// Encrypts and stores the record's JSON.
    template <class R>
    bool Save(const char* storeKey, const R& record);
    /// Reads one record. Damaged text is logged, kept aside and the record
    /// reset to its defaults; an absent one leaves the record untouched.
    template <class R>
    Loaded Load(const char* storeKey, R& record);

    /// Keeps text that could not be read under "<key>.damaged" (a free variant of it).
    std::string KeepDamaged(const std::string& storeKey, const std::string& text);

    /// Set once any record of this load was found damaged.
    bool damagedFound = false;
};
