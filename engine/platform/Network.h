#pragma once

namespace eng {

/// Whether the device has a network connection. A desktop is taken to be
/// online; it is a setting (RH_OFFLINE=1 in the environment, or code) so
/// tests and players can try the offline paths.
class Network {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
    static void Reset();  ///< back to the environment's setting
};

}  // namespace eng
