// Checks a data folder the way a kill test needs it: the store passes
// SQLite's full integrity check, every saved record decodes with this build's
// key, and every stage clear that analytics reported has its stars, with the
// clear gold of all reported clears in the saved gold.
//
//   rh_save_check <data-dir> [content-dir] [--flows]
//
// With --flows it checks the folder rh_save_flows drove instead: gold is what
// the clears, visitors and bonuses paid less the prices of what was bought,
// with every bonus the player saw credited in it and no visitor paid twice, and
// the reward meter stands where the stored clears moved it.
//
// Prints one line of figures, and one line per fault; exits 0 when sound,
// 1 when a clear or its gold is missing, 2 when the store or a record is unreadable.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "game/data/AES256Cipher.h"
#include "game/data/ModeProgress.h"
#include "game/data/UserRecordStore.h"
#include "game/data/UserRecords.h"
#include "tools/SaveFlows.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    bool isInt = false;
    std::string text;
};

/// The store's rows, read-only; false with why when it does not open or check.
bool ReadStore(const fs::path& file, std::map<std::string, Row>& rows, std::string& why) {
    sqlite3* db = nullptr;
    // Read-only: the check must not change what the next launch finds (a reader still sees the log).
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW;
    const auto* first = ok ? sqlite3_column_text(st, 0) : nullptr;
    if (!first || std::string(reinterpret_cast<const char*>(first)) != "ok") {
        why = first ? reinterpret_cast<const char*>(first) : sqlite3_errmsg(db);
        ok = false;
    }
    sqlite3_finalize(st);
    // A store killed while it was being created has no table yet: the next start makes it, nothing is lost.
    bool hasTable = false;
    if (ok && sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st,
                                 nullptr) == SQLITE_OK) {
        hasTable = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
    }
    if (ok && !hasTable) {
        sqlite3_close(db);
        return true;
    }
    if (ok && sqlite3_prepare_v2(db, "SELECT key, ival, sval FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            r.isInt = sqlite3_column_type(st, 2) == SQLITE_NULL;
            const auto* s = sqlite3_column_text(st, 2);
            r.text = r.isInt ? std::to_string(sqlite3_column_int64(st, 1)) : reinterpret_cast<const char*>(s);
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = std::move(r);
        }
        sqlite3_finalize(st);
    } else if (ok) {
        why = sqlite3_errmsg(db);
        ok = false;
    }
    sqlite3_close(db);
    return ok;
}

template <class R>
bool DecodeRecord(const std::map<std::string, Row>& rows, const char* key, R& record,
                  std::vector<std::string>& faults) {
    const auto it = rows.find(key);
    if (it == rows.end()) return true;
    auto plain = it->second.isInt ? std::nullopt : AES256Cipher::AES_decrypt(it->second.text, UserRecordStore::key);
    if (!plain || !FromJson(*plain, record)) {
        faults.push_back(std::string("record \"") + key + "\" does not decode");
        return false;
    }
    return true;
}

/// The first value the game scene gives a field, wherever it stands (null when none does).
nlohmann::json SceneField(const fs::path& content, const char* field) {
    std::ifstream in(content / "Scene/Game.json");
    const auto scene = nlohmann::json::parse(in, nullptr, false);
    nlohmann::json found;
    auto walk = [&](auto&& self, const nlohmann::json& j) -> void {
        if (!found.is_null()) return;
        if (j.is_object()) {
            if (auto g = j.find(field); g != j.end()) {
                found = *g;
                return;
            }
            for (const auto& [k, v] : j.items()) self(self, v);
        } else if (j.is_array()) {
            for (const auto& v : j) self(self, v);
        }
    };
    walk(walk, scene);
    return found;
}

/// The clear gold per star count (from the stage manager in the game scene).
std::vector<int> GoldAmounts(const fs::path& content) {
    std::vector<int> found;
    if (const auto g = SceneField(content, "getGoldAmount"); g.is_array())
        for (const auto& v : g) found.push_back(v.is_number_integer() ? v.get<int>() : 0);
    return found;
}

/// A table's rows as cells (the byte-order mark and the header dropped).
std::vector<std::vector<std::string>> TableRows(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (header) {
            header = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

int ContentInt(const fs::path& content, const char* field) {
    const auto v = SceneField(content, field);
    return v.is_number_integer() ? v.get<int>() : 0;
}

bool Has(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool Unique(std::vector<int> list) {
    std::sort(list.begin(), list.end());
    return std::adjacent_find(list.begin(), list.end()) == list.end();
}

/// The flows' books: 0 when they balance, else 1 with the faults said.
int CheckFlows(const fs::path& data, const fs::path& content, const UserData& user, const UserItemData& items,
               const UserBaseItemData& base, const UserRewardStepData& reward, const ModeProgress& progress,
               std::vector<std::string>& faults) {
    const auto amounts = GoldAmounts(content);
    long long earned = 0;
    int clears = 0;
    for (const auto& [mode, stages] : progress.rates)
        for (const auto& [stage, stars] : stages) {
            ++clears;
            if (stars >= 1 && stars <= static_cast<int>(amounts.size()))
                earned += amounts[static_cast<size_t>(stars - 1)];
        }
    std::map<int, int> visitorGold;
    for (const auto& row : TableRows(content / "Table/Table_Visitor.csv"))
        if (row.size() >= 4) visitorGold[std::atoi(row[0].c_str())] = std::atoi(row[3].c_str());
    for (int id : base.visitorList) earned += visitorGold[id];
    long long spent = 0;
    for (const auto& ware : saveflows::Bought()) {
        const bool owned = ware.goods == Goods::Ch         ? Has(items.chList, ware.id)
                           : ware.goods == Goods::Punch    ? Has(items.punchList, ware.id)
                           : ware.goods == Goods::BaseMain ? Has(base.mainObjectList, ware.id)
                                                           : Has(base.subObjectList, ware.id);
        if (owned) spent += ware.price;
    }
    if (!Unique(base.visitorList)) faults.push_back("a visitor is in the visitor list twice");
    if (!Unique(items.chList) || !Unique(items.punchList) || !Unique(base.mainObjectList) ||
        !Unique(base.subObjectList))
        faults.push_back("an item is owned twice");

    int asked = 0, seen = 0;
    std::ifstream log(data / "flows.log");
    for (std::string line; std::getline(log, line);) {
        int a = 0, b = 0;
        if (line == "bonus?") {
            ++asked;
        } else if (line == "bonus") {
            ++seen;
        } else if (std::sscanf(line.c_str(), "visitor %d", &a) == 1) {
            if (!Has(base.visitorList, a)) faults.push_back("visitor " + std::to_string(a) + " paid but is not saved");
        } else if (std::sscanf(line.c_str(), "clear %d_%d", &a, &b) == 2) {
            if (!progress.HasStage(a, b)) faults.push_back("clear " + line.substr(6) + " was shown but has no stars");
        } else if (std::sscanf(line.c_str(), "bought %d %d", &a, &b) == 2 ||
                   std::sscanf(line.c_str(), "took %d %d", &a, &b) == 2) {
            const bool ch =
                line.starts_with("bought") ? a == static_cast<int>(Goods::Ch) : a == static_cast<int>(ItemType::Ch);
            const bool punch = line.starts_with("took") && a == static_cast<int>(ItemType::Punch);
            const bool owned = ch                                       ? Has(items.chList, b)
                               : punch                                  ? Has(items.punchList, b)
                               : a == static_cast<int>(Goods::BaseMain) ? Has(base.mainObjectList, b)
                                                                        : Has(base.subObjectList, b);
            if (!owned) faults.push_back("\"" + line + "\" was shown but is not owned");
        }
    }
    // What is left is bonus gold: all the player saw, and none that was not asked for.
    const long long extra = user.gold - (earned - spent);
    const long long k = extra / saveflows::BONUS;
    if (extra < 0 || extra % saveflows::BONUS != 0 || k < seen || k > asked)
        faults.push_back(fmt::format("gold {} is not the {} earned less the {} spent plus {} to {} bonuses of {}",
                                     user.gold, earned, spent, seen, asked, saveflows::BONUS));

    // The meter moved with every stored clear: each reached reward is a full meter.
    const int length = ContentInt(content, "showStepClearRewardPopup");
    int reached = 0;
    for (const auto& row : TableRows(content / "Table/Table_Reward.csv")) {
        if (row.size() < 3) continue;
        const int type = std::atoi(row[1].c_str()), id = std::atoi(row[2].c_str());
        if (type == static_cast<int>(ItemType::Ch))
            reached += Has(reward.chMaxStepList, id) || Has(items.chList, id);
        else if (type == static_cast<int>(ItemType::Punch))
            reached += Has(reward.punchMaxStepList, id) || Has(items.punchList, id);
        else if (type == static_cast<int>(ItemType::BaseSub))
            reached += Has(reward.baseSubItemRewardList, id) || Has(base.subObjectList, id);
    }
    if (length > 0 && clears != reward.currentStep + length * reached)
        faults.push_back(fmt::format("{} clears, yet the meter stands at step {} with {} rewards reached", clears,
                                     reward.currentStep, reached));
    std::printf("flows clears %d earned %lld spent %lld gold %d bonuses %d-%d meter %d reached %d %s\n", clears, earned,
                spent, user.gold, seen, asked, reward.currentStep, reached, faults.empty() ? "ok" : "INCONSISTENT");
    return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rh_save_check <data-dir> [content-dir]\n");
        return 64;
    }
    // The decoders log what they refuse; the faults below say it once, plainly.
    eng::Log::SetSink([](const eng::LogLine&) {});
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool flows = std::erase(args, std::string("--flows")) > 0;
    if (args.empty()) {
        std::fprintf(stderr, "usage: rh_save_check <data-dir> [content-dir] [--flows]\n");
        return 64;
    }
    const fs::path data = args[0];
    const fs::path content = args.size() > 1 ? fs::path(args[1]) : fs::path(RH_CONTENT_DIR);
    std::vector<std::string> faults;
    bool unreadable = false;

    std::map<std::string, Row> rows;
    std::string why;
    const fs::path storeFile = data / "settings.db";
    if (fs::exists(storeFile) && !ReadStore(storeFile, rows, why)) {
        faults.push_back("store does not open: " + why);
        unreadable = true;
    }
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("settings.db.damaged")) {
            faults.push_back("a store was moved aside: " + entry.path().filename().string());
            unreadable = true;
        }

    UserData user;
    UserItemData items;
    UserBaseItemData base;
    UserRewardStepData reward;
    bool decoded = DecodeRecord(rows, "GameData", user, faults);
    decoded = DecodeRecord(rows, "GameItemData", items, faults) && decoded;
    decoded = DecodeRecord(rows, "GameBaseItemData", base, faults) && decoded;
    decoded = DecodeRecord(rows, "GameRewardData", reward, faults) && decoded;
    ModeProgress progress;
    for (const auto& [key, row] : rows) {
        if (!key.starts_with("ModeInfo_") || key.find(".damaged") != std::string::npos) continue;
        const int mode = std::atoi(key.c_str() + 9);
        if (mode <= 0 || row.isInt || !progress.Decode(mode, key, row.text)) {
            faults.push_back("record \"" + key + "\" does not decode");
            decoded = false;
        }
    }
    for (const auto& [key, row] : rows)
        if (key.find(".damaged") != std::string::npos) faults.push_back("a record was kept aside as damaged: " + key);
    unreadable = unreadable || !decoded;
    if (flows) {
        if (unreadable) {
            std::printf("flows UNREADABLE\n");
            for (const auto& f : faults) std::printf("  %s\n", f.c_str());
            return 2;
        }
        const int rc = CheckFlows(data, content, user, items, base, reward, progress, faults);
        for (const auto& f : faults) std::printf("  %s\n", f.c_str());
        return rc;
    }

    // Every reported clear; a kill may cut the last line short, which is no report.
    int clears = 0, lost = 0;
    long long expectedGold = 0;
    const auto amounts = GoldAmounts(content);
    std::ifstream events(data / "analytics.jsonl");
    for (std::string line; std::getline(events, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("event", "") != "StageClear") continue;
        const std::string tag = j.contains("params") && j["params"].is_object() ? j["params"].value("StageNo", "") : "";
        int mode = 0, stage = 0;
        if (std::sscanf(tag.c_str(), "%d_%d", &mode, &stage) != 2) continue;
        ++clears;
        if (!progress.HasStage(mode, stage)) {
            ++lost;
            faults.push_back("clear " + tag + " was reported but has no stars");
            continue;
        }
        // Stars are stored one above the rating that picks the gold (a skipped stage: none).
        const int rate = progress.StageRate(mode, stage) - 1;
        if (rate >= 0 && rate < static_cast<int>(amounts.size())) expectedGold += amounts[static_cast<size_t>(rate)];
    }
    // Clears are replayed with one launch, so each paid the gold of the stars it kept.
    const bool goldShort = !unreadable && user.gold < expectedGold;
    if (goldShort)
        faults.push_back("saved gold " + std::to_string(user.gold) + " is less than the " +
                         std::to_string(expectedGold) + " the reported clears paid");

    std::printf("clears %d lost %d gold %d expected-gold %lld records %zu %s\n", clears, lost, user.gold, expectedGold,
                rows.size(), unreadable ? "UNREADABLE" : (lost || goldShort ? "LOST" : "ok"));
    for (const auto& f : faults) std::printf("  %s\n", f.c_str());
    if (unreadable) return 2;
    return lost || goldShort ? 1 : 0;
}
