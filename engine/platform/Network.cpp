/*
 * Answers from the value set by code if there is one, otherwise from the environment.
 */
#include "engine/platform/Network.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace eng {

namespace {
std::optional<bool> g_reachable;
bool FromEnvironment() {
    const char* v = std::getenv("RH_OFFLINE");
    // Only "1" and "true" mean offline; unset, "0" or "TRUE" all read as online.
    return !(v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0));
}
}  // namespace

bool Network::IsReachable() {
    return g_reachable.value_or(FromEnvironment());
}
void Network::SetReachable(bool reachable) {
    g_reachable = reachable;
}
void Network::Reset() {
    g_reachable.reset();
}

}  // namespace eng
