#pragma once
#include <algorithm>
#include <vector>

#include "engine/log/Log.h"

/// What a loaded save may hold: a value no counter or table allows is clamped
/// or left out with a log line, before the game reads it.
namespace savedrange {

void Clamp(int& v, int lo, int hi, const char* what);

/// An id that no row of the table has becomes 1.
template <class Info>
void KnownIdOr1(int& id, const std::vector<Info>& rows, const char* what) {
    if (rows.empty() || std::any_of(rows.begin(), rows.end(), [id](const Info& r) { return r.id == id; })) return;
    eng::Log::Error("UserDataManager: the saved {} {} is in no table; {} 1 is equipped", what, id, what);
    id = 1;
}

}  // namespace savedrange
