#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/store/SettingsStore.h"
#include "game/data/SaveDataAbove.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "tests/support/Providing.h"
#include "tests/support/TestEngine.h"

namespace datatest {

inline const std::map<std::string, std::string>& HeaderOnlyTables() {
    static const std::map<std::string, std::string> tables = {
        {"Table_Stage", "Mode,Group,Index,TypeA,TypeB,Bg\n"},
        {"Table_Reward", "Index,ItemType,Id,GetStep\n"},
        {"Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n"},
        {"Table_Punch", "Id,Name,PunchName,Image,GetType,PriceType,Price\n"},
        {"Table_BaseItem", "BaseItemType,Index,Name,Image,PriceType,Price\n"},
        {"Table_Visitor", "Id,Name,Image,RewardGold\n"},
    };
    return tables;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

/// A content folder with the six tables (UTF-8 with BOM): header-only ones
/// unless a table is given by name ("Table_Stage" → its text).
inline std::filesystem::path WriteContent(const std::string& name, const std::map<std::string, std::string>& tables) {
    const auto dir = test::TempDir(name + "_content");
    auto all = HeaderOnlyTables();
    for (const auto& [table, text] : tables) all[table] = text;
    for (const auto& [table, text] : all) WriteFile(dir / "Table" / (table + ".csv"), "\xEF\xBB\xBF" + text);
    return dir;
}

/// A headless engine over a content folder of tables, with the tables loaded.
/// The save store's upward door as a test sees it: each call answers through
/// its function when one is set, else as no manager above would (0, empty, nothing).
struct SaveDataFake final : SaveDataAbove {
    std::function<void()> refreshGold;
    std::function<int()> currentStageNo;
    std::function<std::vector<int>()> modeUnLockClearStageNo;
    std::function<std::vector<int>()> modeFreeUnLockClearStageNo;
    std::function<int()> rewardMeterLength;
    std::function<void(const std::string&, const Params&)> analyticsEvent;
    std::function<void(const std::string&)> showDebugText;
    std::function<void(bool)> saveTrouble;

    void RefreshGold() override {
        if (refreshGold) refreshGold();
    }
    int CurrentStageNo() const override { return currentStageNo ? currentStageNo() : 0; }
    std::vector<int> ModeUnLockClearStageNo() const override {
        return modeUnLockClearStageNo ? modeUnLockClearStageNo() : std::vector<int>{};
    }
    std::vector<int> ModeFreeUnLockClearStageNo() const override {
        return modeFreeUnLockClearStageNo ? modeFreeUnLockClearStageNo() : std::vector<int>{};
    }
    int RewardMeterLength() const override { return rewardMeterLength ? rewardMeterLength() : 0; }
    void AnalyticsEvent(const std::string& name, const Params& params) override {
        if (analyticsEvent) analyticsEvent(name, params);
    }
    void ShowDebugText(const std::string& line) override {
        if (showDebugText) showDebugText(line);
    }
    void SaveTrouble(bool failing) override {
        if (saveTrouble) saveTrouble(failing);
    }
};

struct DataWorld {
    explicit DataWorld(const std::string& name, const std::map<std::string, std::string>& tables = {},
                       bool loadTables = true)
        : engine(name, WriteContent(name, tables)) {
        providing.emplace(&above);
        tableManager = TableManager::instance();
        if (loadTables) LoadTables();
    }

    void LoadTables() {
        tableManager->LoadGameTable([this] { tablesLoaded = true; });
    }

    eng::SettingsStore& Store() { return *eng::SettingsStore::Current(); }
    UserDataManager* LoadUser() {
        auto* user = UserDataManager::instance();
        user->Load([this] { userLoaded = true; });
        return user;
    }

    // Declared before the engine, so the store still finds them while the engine shuts down;
    // provided once the engine is up, as its start links the real managers.
    SaveDataFake above;
    std::optional<test::Providing<SaveDataAbove>> providing;
    test::TestEngine engine;
    TableManager* tableManager = nullptr;
    bool tablesLoaded = false;
    bool userLoaded = false;
};

}  // namespace datatest
