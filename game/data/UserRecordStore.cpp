/*
 * Moves values between the game and the settings store. A record is turned into JSON, encrypted
 * with the build's key and stored as text; Load runs the same steps backwards and tells an absent
 * record from a damaged one, whose stored text it copies to a backup key. Every call asks for the
 * current store anew, and without one reads give their fallback and writes report false.
 */
#include "game/data/UserRecordStore.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/data/AES256Cipher.h"
#include "game/data/UserRecords.h"

// The build always defines it (empty: the default key). CMake drops a
// definition holding '#', so a missing one must stop the build rather than
// quietly fall back to the default key.
#ifndef RH_CIPHER_KEY
#error "RH_CIPHER_KEY is not defined; a key holding '#' cannot be passed on the compiler command line"
#endif

namespace {

constexpr char kDefaultKey[] = "Rq7mZx2Lp9Wv#Tb4Ny8Kd3Hc6Fs1Gj5!";
constexpr char kBuildKey[] = RH_CIPHER_KEY;

constexpr bool IsPrintableAscii(const char* s) {
    for (; *s; ++s)
        if (*s < 0x20 || *s > 0x7E) return false;
    return true;
}
// sizeof counts the terminating zero, so an empty key measures 1 and a 32-character key 33.
static_assert(sizeof(kBuildKey) == 1 || (sizeof(kBuildKey) == 33 && IsPrintableAscii(kBuildKey)),
              "RH_CIPHER_KEY must be empty (the default key) or 32 printable ASCII characters");

// Narrowing alone could turn a large stored number into an unrelated one; here 3000000000 becomes
// 2147483647.
int ClampStoredInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Save and Load share this key, so records written under a different one come back from Load as
// damaged.
const std::string UserRecordStore::key = sizeof(kBuildKey) == 1 ? kDefaultKey : kBuildKey;

std::string UserRecordStore::ModeInfoKey(int mode) {
    return fmt::format("ModeInfo_{}", mode);
}
std::string UserRecordStore::UnLockModeKey(int mode) {
    return fmt::format("UnLockMode_{}", mode);
}
// The underscore between the numbers keeps pairs apart: mode 1, group 12 gives 1_12, while mode
// 11, group 2 gives 11_2.
std::string UserRecordStore::ModeGroupClearKey(int mode, int group) {
    return fmt::format("ModeGroupClear_{}_{}", mode, group);
}

eng::SettingsStore* UserRecordStore::Store() {
    return eng::SettingsStore::Current();
}

void UserRecordStore::Flush() {
    if (auto* s = Store()) s->Flush();
}

int UserRecordStore::GetInt(std::string_view storeKey, int fallback) const {
    const auto* s = Store();
    return s ? ClampStoredInt(s->GetInt(storeKey, fallback)) : fallback;
}

bool UserRecordStore::SetInt(std::string_view storeKey, int value) {
    auto* s = Store();
    return s && s->SetInt(storeKey, value);
}

// An empty result can also mean that the key is missing or holds a number, which is why Load asks
// NumberWhereTextBelongs next.
std::string UserRecordStore::GetString(std::string_view storeKey) const {
    const auto* s = Store();
    return s ? s->GetString(storeKey) : std::string();
}

bool UserRecordStore::SetString(std::string_view storeKey, std::string_view value) {
    auto* s = Store();
    return s && s->SetString(storeKey, value);
}

bool UserRecordStore::HasKey(std::string_view storeKey) const {
    const auto* s = Store();
    return s && s->HasKey(storeKey);
}

std::optional<std::string> UserRecordStore::NumberWhereTextBelongs(std::string_view storeKey) const {
    const auto* s = Store();
    // Text reads give the fallback for a number: a fallback no text can be tells them apart.
    if (!s || !s->HasKey(storeKey) || s->GetString(storeKey, "\x01") != "\x01") return std::nullopt;
    return std::to_string(s->GetInt(storeKey));
}

void UserRecordStore::DeleteAll() {
    if (auto* s = Store()) s->DeleteAll();
}

bool UserRecordStore::Transaction(const std::function<bool()>& writes) {
    auto* s = Store();
    return s && s->Transaction(writes);
}

template <class R>
bool UserRecordStore::Save(const char* storeKey, const R& record) {
    auto* s = Store();
    return s && s->SetString(storeKey, AES256Cipher::AES_encrypt(ToJson(record), key));
}

// Load calls this only after the store has given it a text or number, so a store must be present.
// A text already backed up reuses its key; a different one moves on to the endings .2, .3 and so
// on.
std::string UserRecordStore::KeepDamaged(const std::string& storeKey, const std::string& text) {
    auto* s = Store();
    std::string backup = storeKey + DAMAGED_SUFFIX;
    // An older backup stays: each damaged text gets a key of its own.
    for (int n = 2; s->HasKey(backup) && s->GetString(backup) != text; ++n)
        backup = fmt::format("{}{}.{}", storeKey, DAMAGED_SUFFIX, n);
    s->SetString(backup, text);
    damagedFound = true;
    return backup;
}

// An absent record leaves the caller's object untouched, while a damaged one resets it to
// defaults. The checks run from encoding to decryption to parsing, so the log names the first step
// that failed.
template <class R>
UserRecordStore::Loaded UserRecordStore::Load(const char* storeKey, R& record) {
    const std::string text = GetString(storeKey);
    const char* why = nullptr;
    std::string kept = text;
    if (text.empty()) {
        // A number under a record's key is no record either, and is kept like any damaged one.
        const auto number = NumberWhereTextBelongs(storeKey);
        if (!number) return Loaded::Absent;
        why = "is a number, not a record";
        kept = *number;
    } else if (!AES256Cipher::Base64Decode(text)) {
        why = "is not valid Base64";
    } else if (auto plain = AES256Cipher::AES_decrypt(text, key); !plain) {
        why = "does not decrypt with this build's key";
    } else {
        // Parsing fills a separate object, so a failure halfway leaves no partial values in the
        // caller's record.
        R read;
        if (FromJson(*plain, read)) {
            record = std::move(read);
            return Loaded::Read;
        }
        why = "does not parse";
    }
    // The copy is made before returning because the manager stores a fresh record under the same
    // key after Damaged.
    const std::string backup = KeepDamaged(storeKey, kept);
    eng::Log::Error(
        "UserDataManager: the saved record \"{}\" {}; it was reset to its first-run values and the stored text "
        "kept under \"{}\"",
        storeKey, why, backup);
    record = R{};
    return Loaded::Damaged;
}

// The template bodies are visible only in this source file, so each record type used elsewhere
// needs its line here or linking fails.
#define RH_USER_RECORD(R)                                          \
    template bool UserRecordStore::Save<R>(const char*, const R&); \
    template UserRecordStore::Loaded UserRecordStore::Load<R>(const char*, R&);
RH_USER_RECORD(UserData)
RH_USER_RECORD(UserItemData)
RH_USER_RECORD(UserBaseItemData)
RH_USER_RECORD(UserRewardStepData)
RH_USER_RECORD(UserDailyData)
#undef RH_USER_RECORD
