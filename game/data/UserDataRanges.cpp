/*
 * Repairs the loaded records in memory, so that later code meets only values within bounds.
 * KeepInRange takes the counters, the daily record and the reward meter first, then whatever needs
 * the game's tables; with no TableManager that last group stays as loaded. A counter moves to its
 * nearest bound, while a stage or day that cannot exist is dropped. Nothing here writes to the
 * store.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/log/Log.h"
#include "game/daily/DailyDate.h"
#include "game/data/SaveDataAbove.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"

// What a loaded save may hold: values no counter or table allows are clamped
// or left out, each with a log line, before the game reads them.

namespace {
// Both bounds are allowed values. Gold of -5 becomes 0, and the log shows both numbers.
void ClampLogged(int& v, int lo, int hi, const char* what) {
    if (v >= lo && v <= hi) return;
    const int was = v;
    v = std::clamp(v, lo, hi);
    eng::Log::Error("UserDataManager: the saved {} {} is out of range; {} is used", what, was, v);
}

template <class Info>
void KnownIdOr1(int& id, const std::vector<Info>& rows, const char* what) {
    // An empty table proves nothing about the id, so the id then stays as it is.
    if (rows.empty() || std::any_of(rows.begin(), rows.end(), [id](const Info& r) { return r.id == id; })) return;
    eng::Log::Error("UserDataManager: the saved {} {} is in no table; {} 1 is equipped", what, id, what);
    id = 1;
}
}  // namespace

void UserDataManager::KeepInRange() {
    constexpr int kMax = std::numeric_limits<int>::max();
    ClampLogged(userData.gold, 0, kMax, "gold");
    ClampLogged(userData.playStage, 0, kMax, "play stage");
    ClampLogged(userData.lastClearStage, 0, kMax, "last cleared stage");
    KeepDailyInRange();
    // A step past the meter would overflow as it grows and never fill the meter again.
    const int meter = SaveDataAbove::Get() ? SaveDataAbove::Get()->RewardMeterLength() : 0;
    // A full meter is a legal value, so the bound is the length itself, or the fixed limit when
    // the length is 0.
    ClampLogged(userRewardStepData.currentStep, 0, meter > 0 ? meter : MAX_METER_STEPS, "reward meter step");
    ClampLogged(userRewardStepData.index, 0, kMax, "reward index");
    ClampLogged(userBaseItemData.lastVisitorId, 0, kMax, "last visitor");
    const auto* tables = TableManager::instance();
    if (!tables) return;
    KnownIdOr1(userItemData.equipChId, tables->ChInfoList(), "character");
    KnownIdOr1(userItemData.equipPunchId, tables->PunchInfoList(), "punch");
    for (auto& [mode, stages] : progress.rates) {
        const int count = tables->GetModeStageCount(mode);
        ModeProgress::StageRates kept;
        for (auto [stage, stars] : stages) {
            // Without a positive count the mode's length is unknown, and only stages below 1 are
            // dropped.
            if (stage < 1 || (count > 0 && stage > count)) {
                eng::Log::Error("UserDataManager: mode {} has no stage {}; its saved stars are left out", mode, stage);
                continue;
            }
            ClampLogged(stars, 0, 3, "star count");
            kept.Add(stage, stars);
        }
        stages = std::move(kept);
    }
}

void UserDataManager::KeepDailyInRange() {
    auto& d = userDailyData;
    if (d.days.size() != d.rates.size()) {
        eng::Log::Error(
            "UserDataManager: the saved daily record has {} days and {} star counts; the unmatched are left out",
            d.days.size(), d.rates.size());
        // The lists match by position: of 5 days and 3 star counts, the first 3 pairs stay.
        const size_t n = std::min(d.days.size(), d.rates.size());
        d.days.resize(n);
        d.rates.resize(n);
    }
    // In day order, each real day once with its best stars.
    std::vector<std::pair<int, int>> kept;
    for (size_t i = 0; i < d.days.size(); ++i) {
        if (!DailyDate::FromNumber(d.days[i])) {
            eng::Log::Error("UserDataManager: the saved daily day {} is no date; it is left out", d.days[i]);
            continue;
        }
        int stars = d.rates[i];
        ClampLogged(stars, 0, 2, "daily star count");
        kept.emplace_back(d.days[i], stars);
    }
    // Pairs sort by day, then stars, which puts repeats side by side for the merge below: a day
    // saved with 2 and 1 becomes one entry with 2.
    std::sort(kept.begin(), kept.end());
    d.days.clear();
    d.rates.clear();
    for (const auto& [day, stars] : kept) {
        if (!d.days.empty() && d.days.back() == day) {
            d.rates.back() = std::max(d.rates.back(), stars);
            continue;
        }
        d.days.push_back(day);
        d.rates.push_back(stars);
    }
    // Days now ascend, so the oldest are at the front; both lists drop equally many to stay
    // matched.
    if (d.days.size() > DAILY_KEPT) {
        const auto drop = static_cast<std::ptrdiff_t>(d.days.size() - DAILY_KEPT);
        d.days.erase(d.days.begin(), d.days.begin() + drop);
        d.rates.erase(d.rates.begin(), d.rates.begin() + drop);
    }
}
