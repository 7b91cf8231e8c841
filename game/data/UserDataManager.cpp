#include "game/data/UserDataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <random>

#include "engine/store/SettingsStore.h"
#include "game/core/GameRandom.h"
#include "game/data/AES256Cipher.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"
#include "game/services/Analytics.h"
#include "game/stage/StageManager.h"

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
static_assert(sizeof(kBuildKey) == 1 || (sizeof(kBuildKey) == 33 && IsPrintableAscii(kBuildKey)),
              "RH_CIPHER_KEY must be empty (the default key) or 32 printable ASCII characters");

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool AddUnique(std::vector<int>& list, int id) {
    if (Contains(list, id)) return false;
    list.push_back(id);
    return true;
}

void RemoveFirst(std::vector<int>& list, int id) {
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

const std::string UserDataManager::key = sizeof(kBuildKey) == 1 ? kDefaultKey : kBuildKey;

std::string UserDataManager::ModeInfoKey(int mode) {
    return fmt::format("ModeInfo_{}", mode);
}
std::string UserDataManager::UnLockModeKey(int mode) {
    return fmt::format("UnLockMode_{}", mode);
}
std::string UserDataManager::ModeGroupClearKey(int mode, int group) {
    return fmt::format("ModeGroupClear_{}_{}", mode, group);
}

eng::SettingsStore* UserDataManager::Store() const {
    return eng::SettingsStore::Current();
}

void UserDataManager::Flush() {
    if (auto* s = Store()) s->Flush();
}

int UserDataManager::GetInt(std::string_view storeKey, int fallback) const {
    const auto* s = Store();
    return s ? ClampToInt(s->GetInt(storeKey, fallback)) : fallback;
}

void UserDataManager::SetInt(std::string_view storeKey, int value) {
    if (auto* s = Store()) s->SetInt(storeKey, value);
}

void UserDataManager::Event(const std::string& name, std::vector<std::pair<std::string, std::string>> params) const {
    if (links.analyticsEvent) {
        links.analyticsEvent(name, params);
        return;
    }
    Analytics::LogEvent(name, Analytics::Params(params.begin(), params.end()));
}

// ---- Loading and saving ----

template <class R>
void UserDataManager::SaveRecord(const char* storeKey, const R& record) {
    if (auto* s = Store()) s->SetString(storeKey, AES256Cipher::AES_encrypt(ToJson(record), key));
}

void UserDataManager::Save() {
    SaveRecord(GAME_DATA, userData);
}
void UserDataManager::SaveItem() {
    SaveRecord(GAME_ITEM_DATA, userItemData);
}
void UserDataManager::SaveBaseItem() {
    SaveRecord(GAME_BASE_ITEM_DATA, userBaseItemData);
}
void UserDataManager::SaveReward() {
    SaveRecord(GAME_REWARD_DATA, userRewardStepData);
}

std::string UserDataManager::KeepDamaged(const std::string& storeKey, const std::string& text) {
    auto* s = Store();
    std::string backup = storeKey + DAMAGED_SUFFIX;
    // An older backup stays: each damaged text gets a key of its own.
    for (int n = 2; s->HasKey(backup) && s->GetString(backup) != text; ++n)
        backup = fmt::format("{}{}.{}", storeKey, DAMAGED_SUFFIX, n);
    s->SetString(backup, text);
    damagedFound = true;
    return backup;
}

template <class R>
void UserDataManager::LoadRecord(const char* storeKey, R& record, void (*firstRun)(R&),
                                 void (UserDataManager::*save)()) {
    const std::string text = Store()->GetString(storeKey);
    if (!text.empty()) {
        const char* why = nullptr;
        if (!AES256Cipher::Base64Decode(text)) {
            why = "is not valid Base64";
        } else if (auto plain = AES256Cipher::AES_decrypt(text, key); !plain) {
            why = "does not decrypt with this build's key";
        } else {
            R read;
            if (FromJson(*plain, read)) {
                record = std::move(read);
                return;
            }
            why = "does not parse";
        }
        const std::string backup = KeepDamaged(storeKey, text);
        eng::Log::Error(
            "UserDataManager: the saved record \"{}\" {}; it was reset to its first-run values and the stored text "
            "kept under \"{}\"",
            storeKey, why, backup);
        record = R{};
    }
    if (firstRun) firstRun(record);
    (this->*save)();
}

void UserDataManager::Load(std::function<void()> action) {
    if (!Store()) {
        eng::Log::Warning("UserDataManager: no settings store; progress is kept for this run only");
        userRewardStepData.index = 1;
        if (action) action();
        return;
    }
    damagedFound = false;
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

    if (Store()->HasKey(MODE_INFO_DATA)) {
        LoadMode();
    } else {
        // The first load of a store from before per-mode stars: the old single track becomes mode 1.
        if (userData.playStage > 0) SetInitModeData();
        SetInt(MODE_INFO_DATA, 1);
    }
    sound = GetInt(SOUND, 1);
    vibration = GetInt(VIBRATION, 1);
    rate = GetInt(RATE, 0);
    if (damagedFound) Flush();
    if (action) action();
}

void UserDataManager::LoadMode() {
    ModeDataInfos.clear();
    auto* s = Store();
    auto* tables = TableManager::instance();
    if (!s || !tables) return;
    for (int mode : tables->ModeNums) {
        const std::string storeKey = ModeInfoKey(mode);
        const std::string text = s->GetString(storeKey);
        if (text.empty()) continue;
        bool damaged = false;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find('&', start), text.size());
            const std::string_view piece(text.data() + start, end - start);
            start = end + 1;
            if (piece.empty()) continue;
            const size_t colon = piece.find(':');
            const auto stage = colon == std::string_view::npos ? std::nullopt : ParseInt(piece.substr(0, colon));
            const auto stars = colon == std::string_view::npos
                                   ? std::nullopt
                                   : ParseInt(piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1));
            if (!stage || !stars) {
                eng::Log::Error("UserDataManager: \"{}\" holds \"{}\", which is no stage:stars pair; skipped", storeKey,
                                piece);
                damaged = true;
                continue;
            }
            ModeDataInfos[mode].Add(*stage, *stars);
        }
        if (damaged) KeepDamaged(storeKey, text);
    }
}

void UserDataManager::SetInitModeData() {
    for (int stage = 1; stage <= userData.playStage; ++stage) SaveModeInfo(1, stage, 3);
}

void UserDataManager::SaveSound(bool on) {
    sound = on ? 1 : 0;
    SetInt(SOUND, sound);
    Flush();
}

void UserDataManager::SaveVibration(bool on) {
    vibration = on ? 1 : 0;
    SetInt(VIBRATION, vibration);
}

void UserDataManager::SaveRate(int value) {
    rate = value;
    SetInt(RATE, rate);
    Flush();
}

void UserDataManager::SetPlayerConfig() {
    const RemoteConfig remote = RemoteConfig::Read();
    PlayerConfig config;
    if (auto v = remote.GetInt("stageTypeBProb")) config.stageTypeBProb = *v;
    if (auto v = remote.Get("ab_experiment_group")) config.ab_experiment_group = *v;
    eng::Log::Info("PlayerConfig stageTypeBProb : {}", config.stageTypeBProb);
    eng::Log::Info("PlayerConfig ab_experiment_group : {}", config.ab_experiment_group);

    auto* s = Store();
    if (s && s->HasKey(AB_EXPERIMENT_GROUP)) {
        eng::Log::Info("HasKey ab_experiment_group");
        ab_experiment_group = s->GetString(AB_EXPERIMENT_GROUP);
    } else {
        eng::Log::Info("HasKey ab_experiment_group false");
        ab_experiment_group = config.ab_experiment_group;
        Event(ab_experiment_group);
        if (s) s->SetString(AB_EXPERIMENT_GROUP, ab_experiment_group);
    }

    if (s && s->HasKey(STAGE_TYPE)) {
        eng::Log::Info("HasKey StageType");
        stageType = GetInt(STAGE_TYPE, 0);
    } else {
        eng::Log::Info("HasKey StageType false");
        int r = 0;
        if (links.randomRange) {
            r = links.randomRange(1, 100);
        } else {
            r = GameRandom::Range(1, 100);
        }
        eng::Log::Info("_mode value : {}", r);
        stageType = config.stageTypeBProb < r ? 0 : 1;
        eng::Log::Info("HasKey false {}", stageType);
        Event(stageType == 0 ? "StageType_A" : "StageType_B", {{"StageType", std::to_string(stageType)}});
        SetInt(STAGE_TYPE, stageType);
    }
    Flush();

    const std::string debugText = fmt::format(
        "InterstitialStartLevel : {}\n InterstitialStartTimer : {}\n MinInterstitialInterval : {}\n "
        "RewardVideoInterstitialTimer : {}\n StageType : {}\n ab_experiment_group : {}",
        remote.GetInt("InterstitialStartLevel").value_or(0), remote.GetNumber("InterstitialStartTimer").value_or(0),
        remote.GetNumber("MinInterstitialInterval").value_or(0),
        remote.GetNumber("RewardVideoInterstitialTimer").value_or(0), stageType, ab_experiment_group);
    if (links.showDebugText) links.showDebugText(debugText);
}

void UserDataManager::SaveStage() {
    const int current = links.currentStageNo ? links.currentStageNo() : StageManager::instance()->CurrentStageNo;
    userData.lastClearStage = std::max(userData.lastClearStage, current);
    userData.playStage = std::max(userData.playStage, current);
    Save();
}

void UserDataManager::ResetAllData() {
    if (auto* s = Store()) s->DeleteAll();
}

void UserDataManager::ResetStageData() {
    userData.playStage = 0;
    Save();
}

void UserDataManager::ResetItemData() {
    userItemData.equipChId = 1;
    userItemData.equipPunchId = 1;
    userItemData.chList.clear();
    userItemData.punchList.clear();
    SaveItem();
}

void UserDataManager::ResetRewardData() {
    userRewardStepData.index = 1;
    userRewardStepData.currentStep = 0;
    userRewardStepData.chMaxStepList.clear();
    userRewardStepData.punchMaxStepList.clear();
    SaveReward();
}

void UserDataManager::ResetBaseItemData() {
    userBaseItemData.lastVisitorId = 0;
    userBaseItemData.mainObjectList.clear();
    userBaseItemData.subObjectList.clear();
    userBaseItemData.visitorList.clear();
    SaveBaseItem();
}

void UserDataManager::ResetGoldData() {
    userData.gold = 0;
    Save();
}

// ---- Stars and stage progress ----

void UserDataManager::SaveModeInfo(int mode, int stageNo, int rate) {
    const int stars = std::clamp(rate + 1, 0, 3);
    auto& stages = ModeDataInfos[mode];
    if (int* stored = stages.Find(stageNo)) {
        *stored = std::max(*stored, stars);
    } else {
        stages.Add(stageNo, stars);
    }
    SaveModeInfoKey(mode);
    Flush();
}

void UserDataManager::SaveModeInfoKey(int mode) {
    const StageRates* stages = ModeDataInfos.Find(mode);
    if (!stages || stages->empty()) return;
    std::string text;
    for (const auto& [stage, stars] : *stages) text += fmt::format("{}:{}&", stage, stars);
    if (auto* s = Store()) s->SetString(ModeInfoKey(mode), text);
}

int UserDataManager::GetStageRate(int mode, int stageNo) const {
    const StageRates* stages = ModeDataInfos.Find(mode);
    const int* stars = stages ? stages->Find(stageNo) : nullptr;
    return stars ? *stars : 0;
}

int UserDataManager::GetModeAllRate(int mode) const {
    int sum = 0;
    if (const StageRates* stages = ModeDataInfos.Find(mode))
        for (const auto& [stage, stars] : *stages) sum += stars;
    return sum;
}

int UserDataManager::GetModeLastClearStageNo(int mode) const {
    int last = 0;
    if (const StageRates* stages = ModeDataInfos.Find(mode))
        for (const auto& [stage, stars] : *stages) last = std::max(last, stage);
    return last;
}

bool UserDataManager::ClearCurrentGroup(int mode, int group, int stageNo) const {
    const StageRates* stages = ModeDataInfos.Find(mode);
    if (!stages || !stages->Contains(stageNo)) return false;
    const auto* tables = TableManager::instance();
    return tables && stageNo == tables->GetModeGroupLastStageNo(mode, group);
}

// ---- Mode unlocking ----

int UserDataManager::CheckNextModeUnLock(int mode) const {
    const auto unlock = links.modeUnLockClearStageNo ? links.modeUnLockClearStageNo()
                                                     : StageManager::instance()->ModeUnLockClearStageNo();
    const auto free = links.modeFreeUnLockClearStageNo ? links.modeFreeUnLockClearStageNo()
                                                       : StageManager::instance()->ModeFreeUnLockClearStageNo();
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode < 1 || i >= unlock.size() || i >= free.size()) {
        eng::Log::Error("UserDataManager: no unlock stages are set for mode {}; the next mode stays locked", mode);
        return 0;
    }
    const int last = GetModeLastClearStageNo(mode);
    if (last == unlock[i]) return 1;
    if (last < unlock[i]) return 0;
    if (last >= free[i]) return 3;
    return 2;
}

int UserDataManager::GetUnLockMode(int mode) const {
    return mode == 1 ? 1 : GetInt(UnLockModeKey(mode), 0);
}

void UserDataManager::SaveUnLockMode(int mode) {
    SetInt(UnLockModeKey(mode), 1);
    Flush();
}

int UserDataManager::GetModeGroupClear(int mode, int group) const {
    return GetInt(ModeGroupClearKey(mode, group), 0);
}

void UserDataManager::SaveModeGroupClear(int mode, int group) {
    SetInt(ModeGroupClearKey(mode, group), 1);
    Flush();
}

int UserDataManager::GetLastPlayMode() const {
    return GetInt(LAST_PLAY_MODE, 1);
}

void UserDataManager::SaveLastPlayMode(int mode) {
    SetInt(LAST_PLAY_MODE, mode);
    Flush();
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
    if (AddUnique(userItemData.chList, id)) SaveItem();
}

void UserDataManager::AddPunch(int id) {
    if (AddUnique(userItemData.punchList, id)) SaveItem();
}

bool UserDataManager::IsHaveCh(int id) const {
    return Contains(userItemData.chList, id);
}
bool UserDataManager::IsHavePunch(int id) const {
    return Contains(userItemData.punchList, id);
}

void UserDataManager::EquipItem(ItemType itemType, int id) {
    if (itemType == ItemType::Ch) userItemData.equipChId = id;
    if (itemType == ItemType::Punch) userItemData.equipPunchId = id;
    SaveItem();
}

void UserDataManager::SaveInvenNoti(ItemType itemType, int id) {
    std::vector<int>* list = itemType == ItemType::Ch      ? &userItemData.chNotiList
                             : itemType == ItemType::Punch ? &userItemData.punchNotiList
                                                           : nullptr;
    if (list && AddUnique(*list, id)) SaveItem();
}

void UserDataManager::RemoveInvenNoti(ItemType itemType, int id) {
    std::vector<int>* list = itemType == ItemType::Ch      ? &userItemData.chNotiList
                             : itemType == ItemType::Punch ? &userItemData.punchNotiList
                                                           : nullptr;
    if (!list) return;
    if (id == 0)
        list->clear();
    else
        std::erase(*list, id);
    SaveItem();
}

// ---- Clear-reward track ----

int UserDataManager::GetRewardIndex() const {
    const auto* tables = TableManager::instance();
    if (!tables) return 0;
    const auto& r = userRewardStepData;
    for (const auto& row : tables->RewardInfoList()) {
        bool done = false;
        switch (row.itemType) {
            case ItemType::Ch:
                done = IsHaveCh(row.id) || Contains(r.chUnLockRewardList, row.id);
                break;
            case ItemType::Punch:
                done = IsHavePunch(row.id) || Contains(r.punchUnLockRewardList, row.id);
                break;
            case ItemType::BaseSub:
                done = Contains(userBaseItemData.subObjectList, row.id) || Contains(r.baseSubItemRewardList, row.id);
                break;
            default:
                break;
        }
        if (!done) return row.index;
    }
    return 0;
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
    auto& r = userRewardStepData;
    if (itemType == ItemType::Ch) {
        AddUnique(r.chMaxStepList, id);
        AddUnique(r.chUnLockRewardList, id);
    } else if (itemType == ItemType::Punch) {
        AddUnique(r.punchMaxStepList, id);
        AddUnique(r.punchUnLockRewardList, id);
    } else if (itemType == ItemType::BaseSub) {
        AddUnique(r.baseSubItemRewardList, id);
    }
    SaveReward();
}

void UserDataManager::RemoveMaxStep(ItemType itemType, int id) {
    auto& r = userRewardStepData;
    if (itemType == ItemType::Ch) {
        RemoveFirst(r.chMaxStepList, id);
        RemoveFirst(r.chUnLockRewardList, id);
    } else if (itemType == ItemType::Punch) {
        RemoveFirst(r.punchMaxStepList, id);
        RemoveFirst(r.punchUnLockRewardList, id);
    }
    SaveReward();
}

bool UserDataManager::IsMaxStepCh(int id) const {
    return Contains(userRewardStepData.chMaxStepList, id);
}
bool UserDataManager::IsMaxStepPunch(int id) const {
    return Contains(userRewardStepData.punchMaxStepList, id);
}
bool UserDataManager::IsUnLockRewardCh(int id) const {
    return Contains(userRewardStepData.chUnLockRewardList, id);
}
bool UserDataManager::IsUnLockRewardPunch(int id) const {
    return Contains(userRewardStepData.punchUnLockRewardList, id);
}
bool UserDataManager::IsRewardBaseSubItem(int id) const {
    return Contains(userRewardStepData.baseSubItemRewardList, id);
}

void UserDataManager::ClearUnLockRewardIndex() {
    userRewardStepData.chUnLockRewardList.clear();
    userRewardStepData.punchUnLockRewardList.clear();
    userRewardStepData.baseSubItemRewardList.clear();
    SaveReward();
}

// ---- Drill uses ----

int UserDataManager::GetDrillCount() const {
    return GetInt(DRILL_COUNT, 2);
}

void UserDataManager::UseDrillCount(int count) {
    SetInt(DRILL_COUNT, std::max(count - 1, 0));
    Flush();
}

void UserDataManager::SaveDrillCount(int count) {
    SetInt(DRILL_COUNT, count);
    Flush();
}

// ---- Base room ----

void UserDataManager::AddMainBaseItem(int id) {
    if (AddUnique(userBaseItemData.mainObjectList, id)) SaveBaseItem();
}

void UserDataManager::AddSubBaseItem(int id) {
    if (AddUnique(userBaseItemData.subObjectList, id)) SaveBaseItem();
}

void UserDataManager::AddVisitor(int id) {
    if (AddUnique(userBaseItemData.visitorList, id)) SaveBaseItem();
}

bool UserDataManager::IsRemainVisitor() const {
    const auto* tables = TableManager::instance();
    if (!tables) return false;
    const auto& visitors = tables->VisitorInfoList();
    return std::any_of(visitors.begin(), visitors.end(),
                       [&](const TableVisitorInfo& v) { return !Contains(userBaseItemData.visitorList, v.id); });
}

int UserDataManager::GetCurrentVisitorId() {
    const auto* tables = TableManager::instance();
    if (!tables) return -1;
    std::vector<int> waiting;
    for (const auto& v : tables->VisitorInfoList())
        if (!Contains(userBaseItemData.visitorList, v.id)) waiting.push_back(v.id);
    if (waiting.empty()) return -1;
    const auto next =
        std::find_if(waiting.begin(), waiting.end(), [&](int id) { return id > userBaseItemData.lastVisitorId; });
    userBaseItemData.lastVisitorId = next != waiting.end() ? *next : waiting.front();
    SaveBaseItem();
    return userBaseItemData.lastVisitorId;
}
