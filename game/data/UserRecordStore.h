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
