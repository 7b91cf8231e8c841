/*
 * Holds the stars per stage of each mode in nested insertion-ordered maps, next to the single
 * track's counters and the gold. Record writes stars, the query methods derive sums, highest
 * stages and unlock states from them, and Encode and Decode turn one mode into stored text and
 * back. Decode checks only the form of the text, so KeepInRange has to follow it to enforce the
 * value ranges. Stage numbers start at 1 and stars run from 0 to 3.
 */
#include "game/data/ModeProgress.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/log/Log.h"
#include "game/data/SavedRange.h"
#include "game/data/TableManager.h"

namespace {

// Accepts the text only if the number fills it entirely: empty text, trailing characters such as
// "3x" and values too big for int give nullopt.
std::optional<int> ParseNumber(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

// Stars are rate + 1 held to 0..3, so -1 stores 0 and 2 stores 3. A skipped stage still gets an
// entry, which is why HasStage is true for it while StageRate gives 0, the same as for an
// unrecorded stage.
void ModeProgress::Record(int mode, int stageNo, int rate) {
    const int stars = std::clamp(rate + 1, 0, 3);
    auto& stages = rates[mode];
    if (int* stored = stages.Find(stageNo)) {
        *stored = std::max(*stored, stars);
    } else {
        stages.Add(stageNo, stars);
    }
}

int ModeProgress::StageRate(int mode, int stageNo) const {
    const StageRates* stages = rates.Find(mode);
    const int* stars = stages ? stages->Find(stageNo) : nullptr;
    return stars ? *stars : 0;
}

int ModeProgress::AllRate(int mode) const {
    int sum = 0;
    if (const StageRates* stages = rates.Find(mode))
        for (const auto& [stage, stars] : *stages) sum += stars;
    return sum;
}

// Entries are in the order first recorded, not by number, so the highest stage has to be searched
// for.
int ModeProgress::LastClearStageNo(int mode) const {
    int last = 0;
    if (const StageRates* stages = rates.Find(mode))
        for (const auto& [stage, stars] : *stages) last = std::max(last, stage);
    return last;
}

bool ModeProgress::HasStage(int mode, int stageNo) const {
    const StageRates* stages = rates.Find(mode);
    return stages && stages->Contains(stageNo);
}

std::string ModeProgress::Encode(int mode) const {
    std::string text;
    if (const StageRates* stages = rates.Find(mode))
        for (const auto& [stage, stars] : *stages) text += fmt::format("{}:{}&", stage, stars);
    return text;
}

// Splits at '&' and then at ':'. Encode ends each pair with '&', so "1:3&2:2&" yields two pairs
// and an empty last piece, which is skipped. Text after a second colon is ignored: "5:3:9" reads
// as stage 5 with 3 stars. Add keeps the first value when a stage appears twice or is already
// recorded.
bool ModeProgress::Decode(int mode, std::string_view storeKey, std::string_view text) {
    bool whole = true;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const size_t colon = piece.find(':');
        const auto stage = colon == std::string_view::npos ? std::nullopt : ParseNumber(piece.substr(0, colon));
        const auto stars = colon == std::string_view::npos
                               ? std::nullopt
                               : ParseNumber(piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1));
        if (!stage || !stars) {
            eng::Log::Error("UserDataManager: \"{}\" holds \"{}\", which is no stage:stars pair; skipped", storeKey,
                            piece);
            whole = false;
            continue;
        }
        rates[mode].Add(*stage, *stars);
    }
    return whole;
}

// With unlockStage 10 and freeStage 15, a last clear of 9 gives 0, 10 gives 1, 11 to 14 give 2,
// and 15 gives 3. The equality test comes first, so 1 wins when both stages are the same.
int ModeProgress::UnlockState(int lastClear, int unlockStage, int freeStage) {
    if (lastClear == unlockStage) return 1;
    if (lastClear < unlockStage) return 0;
    if (lastClear >= freeStage) return 3;
    return 2;
}

bool ModeProgress::ClearsGroup(const TableManager* tables, int mode, int group, int stageNo) const {
    return HasStage(mode, stageNo) && tables && stageNo == tables->GetModeGroupLastStageNo(mode, group);
}

void ModeProgress::RaiseTrack(int stage) {
    game.lastClearStage = std::max(game.lastClearStage, stage);
    game.playStage = std::max(game.playStage, stage);
}

void ModeProgress::AddGold(long long delta) {
    // The sum is made in long long because adding in int could overflow before the clamp sees it.
    const long long gold = static_cast<long long>(game.gold) + delta;
    game.gold =
        static_cast<int>(std::clamp<long long>(gold, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ModeProgress::MigrateTrack(const TableManager* tables) {
    // The old track may claim more stages than mode 1 has: only stages that exist are given stars.
    const int count = tables ? tables->GetModeStageCount(1) : 0;
    const int last = std::min(game.playStage, count);
    if (game.playStage > count)
        eng::Log::Error("UserDataManager: the saved track reaches stage {}, but mode 1 has {}; stars go to its {}",
                        game.playStage, count, last);
    // Rate 3 becomes 4 in Record and is clamped to three stars. A playStage of 12 with 10 stages
    // in the table fills stages 1 to 10; without tables the count is 0 and nothing is filled.
    for (int stage = 1; stage <= last; ++stage) Record(1, stage, 3);
}

void ModeProgress::KeepInRange(const TableManager* tables) {
    constexpr int kMax = std::numeric_limits<int>::max();
    savedrange::Clamp(game.gold, 0, kMax, "gold");
    savedrange::Clamp(game.playStage, 0, kMax, "play stage");
    savedrange::Clamp(game.lastClearStage, 0, kMax, "last cleared stage");
    if (!tables) return;
    // The map has no way to remove an entry, so the valid stages are copied in order to a new map
    // that replaces the old one. A count of 0 turns off the upper limit, and then only stages
    // below 1 are left out.
    for (auto& [mode, stages] : rates) {
        const int count = tables->GetModeStageCount(mode);
        StageRates kept;
        for (auto [stage, stars] : stages) {
            if (stage < 1 || (count > 0 && stage > count)) {
                eng::Log::Error("UserDataManager: mode {} has no stage {}; its saved stars are left out", mode, stage);
                continue;
            }
            savedrange::Clamp(stars, 0, 3, "star count");
            kept.Add(stage, stars);
        }
        stages = std::move(kept);
    }
}

int ModeProgress::NextModeUnLock(int mode, const std::vector<int>& unlock, const std::vector<int>& free) const {
    const size_t i = static_cast<size_t>(mode - 1);
    // Mode 1 reads entry 0 of both lists. For a mode below 1 the cast gives a huge index, and the
    // check rejects it before the lists are read.
    if (mode < 1 || i >= unlock.size() || i >= free.size()) {
        eng::Log::Error("UserDataManager: no unlock stages are set for mode {}; the next mode stays locked", mode);
        return 0;
    }
    return UnlockState(LastClearStageNo(mode), unlock[i], free[i]);
}
