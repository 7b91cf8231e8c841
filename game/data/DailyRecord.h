#pragma once
#include <cstddef>

#include "game/data/UserRecords.h"

/// The daily stages cleared: each day's best stars, and the streak read off the days.
class DailyRecord {
public:
    /// Clears kept: enough for any streak a year long, and the saved text stays small.
    static constexpr size_t KEPT = 400;

    /// day is 20270131-style; rate 0 (one star) .. 2 (three). A day keeps its best.
    void Record(int day, int rate);
    /// The day's best stars, -1 when it was not cleared.
    int Rate(int day) const;
    /// Days cleared one after another up to today, or up to yesterday while today is still open.
    int Streak(int today) const;
    /// Puts a loaded record in day order, each real day once, logging what it leaves out.
    void KeepInRange();

    UserDailyData data;

private:
    void DropOldest();
};
