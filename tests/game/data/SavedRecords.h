#pragma once
#include <string>

#include "engine/store/SettingsStore.h"
#include "game/data/AES256Cipher.h"
#include "game/data/UserDataManager.h"
#include "game/data/UserRecords.h"

// What a test reads of, and leaves in, the save as another run would: the
// records' plain JSON, behind the store's encryption.
namespace savedrecords {

inline std::string Json(const std::string& storeKey) {
    const std::string stored = eng::SettingsStore::Current()->GetString(storeKey);
    return AES256Cipher::AES_decrypt(stored, UserDataManager::key).value_or("<unreadable>");
}

inline void StoreJson(const std::string& storeKey, const std::string& json) {
    eng::SettingsStore::Current()->SetString(storeKey, AES256Cipher::AES_encrypt(json, UserDataManager::key));
}

/// The saved reward meter set to `step` (the rest of the record kept), and the save read again.
inline void SetMeterStepAndReload(int step) {
    UserRewardStepData record;
    FromJson(Json("GameRewardData"), record);
    record.currentStep = step;
    StoreJson("GameRewardData", ToJson(record));
    UserDataManager::instance()->Load(nullptr);
}

/// Moves the reward meter up to `step` the way clears do.
inline void AdvanceMeterTo(UserDataManager& user, int step) {
    for (int i = 0; i < UserDataManager::MAX_METER_STEPS && user.RewardCurrentStep() < step; ++i)
        user.AdvanceRewardMeter();
}

}  // namespace savedrecords
