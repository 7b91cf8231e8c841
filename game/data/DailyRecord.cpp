/*
 * Keeps the daily clears as two parallel vectors, days in ascending order and the rate of each day
 * at the same index. Lookups are binary searches, so a change to one vector has to be matched in
 * the other and the order must hold. Record inserts in place and trims to KEPT; Rate and Streak
 * only read. KeepInRange rebuilds both vectors from loaded data, and has to run before the lookups
 * can rely on data that was saved out of order.
 */
#include "game/data/DailyRecord.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "game/daily/DailyDate.h"
#include "game/data/SavedRange.h"

// The index i is taken before the insert, because inserting into days invalidates the iterator
// while rates still needs the same position. When the record is full, a day older than the ones
// kept goes in at the front and is dropped again at once.
void DailyRecord::Record(int day, int rate) {
    auto& d = data;
    const auto at = std::lower_bound(d.days.begin(), d.days.end(), day);
    const auto i = at - d.days.begin();
    if (at != d.days.end() && *at == day) {
        d.rates[static_cast<size_t>(i)] = std::max(d.rates[static_cast<size_t>(i)], rate);
        return;
    }
    d.days.insert(at, day);
    d.rates.insert(d.rates.begin() + i, rate);
    DropOldest();
}

int DailyRecord::Rate(int day) const {
    const auto& d = data;
    const auto at = std::lower_bound(d.days.begin(), d.days.end(), day);
    if (at == d.days.end() || *at != day) return -1;
    return d.rates[static_cast<size_t>(at - d.days.begin())];
}

// Walks back one date at a time through DailyDate, since day numbers are not consecutive across
// months: 20270301 follows 20270228. The walk ends at the first day without a clear or at KEPT. A
// number that is no date gives 0.
int DailyRecord::Streak(int today) const {
    const auto day = DailyDate::FromNumber(today);
    if (!day) return 0;
    // Today still open does not break the streak; it only is not counted yet.
    DailyDate at = Rate(today) >= 0 ? *day : day->Plus(-1);
    int streak = 0;
    while (Rate(at.ToNumber()) >= 0 && streak < static_cast<int>(KEPT)) {
        ++streak;
        at = at.Plus(-1);
    }
    return streak;
}

void DailyRecord::DropOldest() {
    auto& d = data;
    if (d.days.size() <= KEPT) return;
    // The oldest days sit at the front, so 403 entries lose their first 3 in both vectors.
    const auto drop = static_cast<std::ptrdiff_t>(d.days.size() - KEPT);
    d.days.erase(d.days.begin(), d.days.begin() + drop);
    d.rates.erase(d.rates.begin(), d.rates.begin() + drop);
}

void DailyRecord::KeepInRange() {
    auto& d = data;
    if (d.days.size() != d.rates.size()) {
        eng::Log::Error(
            "UserDataManager: the saved daily record has {} days and {} star counts; the unmatched are left out",
            d.days.size(), d.rates.size());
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
        savedrange::Clamp(stars, 0, 2, "daily star count");
        kept.emplace_back(d.days[i], stars);
    }
    // Pairs sort by day and then by stars, which puts duplicates side by side: 20270131 with 0 and
    // with 2 merge into one entry with 2.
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
    DropOldest();
}
