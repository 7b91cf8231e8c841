/*
 * Pulls a loaded number into its allowed range and logs the value that was replaced.
 */
#include "game/data/SavedRange.h"

namespace savedrange {

void Clamp(int& v, int lo, int hi, const char* what) {
    if (v >= lo && v <= hi) return;
    const int was = v;
    v = std::clamp(v, lo, hi);
    eng::Log::Error("UserDataManager: the saved {} {} is out of range; {} is used", what, was, v);
}

}  // namespace savedrange
