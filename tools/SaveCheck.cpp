// Checks a data folder the way a kill test needs it: the store passes
// SQLite's full integrity check, every saved record decodes with this build's
// key, and every stage clear that analytics reported has its stars, with the
// clear gold of all reported clears in the saved gold.
//
//   rh_save_check <data-dir> [content-dir]
//
// Prints one line of figures, and one line per fault; exits 0 when sound,
// 1 when a clear or its gold is missing, 2 when the store or a record is unreadable.
#include <sqlite3.h>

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

/// The clear gold per star count (from the stage manager in the game scene).
std::vector<int> GoldAmounts(const fs::path& content) {
    std::ifstream in(content / "Scene/Game.json");
    const auto scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> found;
    auto walk = [&](auto&& self, const nlohmann::json& j) -> void {
        if (!found.empty()) return;
        if (j.is_object()) {
            if (auto g = j.find("getGoldAmount"); g != j.end() && g->is_array()) {
                for (const auto& v : *g) found.push_back(v.is_number_integer() ? v.get<int>() : 0);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rh_save_check <data-dir> [content-dir]\n");
        return 64;
    }
    // The decoders log what they refuse; the faults below say it once, plainly.
    eng::Log::SetSink([](const eng::LogLine&) {});
    const fs::path data = argv[1];
    const fs::path content = argc > 2 ? fs::path(argv[2]) : fs::path(RH_CONTENT_DIR);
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
