// Reads a save folder as the next launch would, and says whether it holds
// together: the store opens as it is, every record decodes, and every clear
// analytics reported has its stars. Prints "clears N gold G" on success.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/store/SettingsStore.h"
#include "game/data/AES256Cipher.h"
#include "game/data/ModeProgress.h"
#include "game/data/UserDataManager.h"
#include "game/data/UserRecords.h"

namespace fs = std::filesystem;

namespace {

// Reads one record, taking a key that was never written as valid, so a fresh save passes with the
// record left at its defaults. A key that is present but holds empty text fails, as does text that
// does not decrypt or whose plain text FromJson rejects.
template <class R>
bool Decodes(const eng::SettingsStore& store, const char* key, R& record) {
    const std::string text = store.GetString(key);
    if (text.empty()) return !store.HasKey(key);
    const auto plain = AES256Cipher::AES_decrypt(text, UserDataManager::key);
    return plain && FromJson(*plain, record);
}

// Returns 1 so that main can end with the reason in one statement; wrong usage exits with 2
// instead.
int Fail(const std::string& why) {
    std::printf("FAIL %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_check DATA_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            return Fail("unreadable: the store was moved aside as " + e.path().filename().string());
    if (!fs::exists(dir / "settings.db")) return Fail("unreadable: no store");
    eng::SettingsStore store(dir / "settings.db");
    // The folder is scanned again because a .damaged- file that was absent before the store was
    // opened can only have appeared during the opening.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            return Fail("unreadable: the store did not open whole");

    UserData data;
    UserItemData items;
    UserBaseItemData base;
    UserRewardStepData reward;
    if (!Decodes(store, UserDataManager::GAME_DATA, data) || !Decodes(store, UserDataManager::GAME_ITEM_DATA, items) ||
        !Decodes(store, UserDataManager::GAME_BASE_ITEM_DATA, base) ||
        !Decodes(store, UserDataManager::GAME_REWARD_DATA, reward))
        return Fail("unreadable: a record does not decode");
    ModeProgress progress;
    // The stars go to ModeProgress as stored, without passing through Decodes, and only mode 1 is
    // loaded.
    const std::string stars = store.GetString(UserDataManager::ModeInfoKey(1));
    if (!progress.Decode(1, "ModeInfo_1", stars)) return Fail("unreadable: the stars do not decode");

    int clears = 0;
    // With no analytics file the loop never runs, clears stays 0 and the gold check below is
    // skipped.
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a broken line parses to a discarded value, which is not an
        // object.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;  // a line cut short by the kill
        if (j.value("event", "") != "StageClear") continue;
        ++clears;
        const std::string tag = j["params"].value("StageNo", "");
        // The tag is mode, underscore, stage: "1_12" gives mode 1 and stage 12.
        const auto under = tag.find('_');
        const int mode = std::stoi(tag.substr(0, under)), stageNo = std::stoi(tag.substr(under + 1));
        if (progress.StageRate(mode, stageNo) < 1) return Fail("lost clear: " + tag + " is reported without its stars");
    }
    if (clears > 0 && data.gold <= 0) return Fail("lost clear: clears are reported and there is no gold");
    std::printf("clears %d gold %d\n", clears, data.gold);
    return 0;
}
