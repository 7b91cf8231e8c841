#pragma once
// Winning plans found for the shipped stages, replayed by the checker before
// it searches and by the tests. A plan is launches separated by spaces: an
// angle in degrees (0 up, 90 left, 270 right), optionally "~turn@cs" to turn
// the joystick to another angle that many hundredths of a second into the flight.

#include <cstdint>

/// Seeds every stored plan must clear under: one that wins only on a lucky roll
/// (a corpse thrown onto the player, a blast that happens to reach) is a fault.
inline constexpr std::uint32_t kPlanSeeds[] = {12345, 1, 2, 3, 4, 5};

struct StoredPlan {
    int mode;
    int stage;
    const char* plan;
};

inline constexpr StoredPlan kStagePlans[] = {
    {1, 1, "270"},
    {1, 2, "297"},
    {1, 3, "117.5"},
    {1, 4, "55.75"},
    {1, 5, "72.5"},
    {1, 6, "96.5"},
    {1, 7, "232.5"},
    {1, 8, "27~162@56"},
    {1, 9, "89 27"},
    {1, 10, "309.5 309.5"},
    {1, 11, "32"},
    {1, 12, "271.5"},
    {1, 13, "352"},
    {1, 14, "67"},
    {1, 15, "52.5"},
    {1, 16, "318.5"},
    {1, 17, "228"},
    {1, 18, "270 270"},
    {1, 19, "330 270"},
    {1, 20, "297.5 270"},
    {1, 21, "33"},
    {1, 22, "48~196@62"},
    {1, 23, "8~168@32"},
    {1, 24, "354~195@33"},
    {1, 25, "276"},
    {1, 26, "5~171@26"},
    {1, 27, "8~171@38"},
    {1, 28, "356 286"},
    {1, 29, "352.5 325~205@51"},
    {1, 30, "8~171@38 324"},
    {2, 1, "247"},
    {2, 2, "283"},
    {2, 3, "37.5"},
    {2, 4, "342.5"},
    {2, 5, "11.5"},
    {2, 6, "0~150@48"},
    {2, 7, "265 270"},
    {2, 8, "280 322"},
    {2, 9, "266 18"},
    {2, 10, "287"},
    {2, 11, "42.5"},
    {2, 12, "12.5"},
    {2, 13, "322"},
    {2, 14, "55~108@19"},
    {2, 15, "300~250@20"},
    {2, 16, "328.5 302"},
    {2, 17, "352.5~337@30"},
    {2, 18, "312.5"},
    {2, 19, "294 245"},
    {2, 20, "339 287"},
};
