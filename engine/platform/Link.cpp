/*
 * Checks an address, counts it, then either logs it in a dry run or passes it to xdg-open as a
 * child process. The dry-run flag and the counter are shared by the whole process.
 */
#include "engine/platform/Link.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log/Log.h"

extern char** environ;

namespace eng {

namespace {
bool g_dryRun = false;
int g_opened = 0;
}  // namespace

void Link::SetDryRun(bool dryRun) {
    g_dryRun = dryRun;
}
int Link::OpenedCount() {
    return g_opened;
}

bool Link::IsAllowed(std::string_view url) {
    std::string lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    // No control characters or spaces: the browser gets one plain address.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

bool Link::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("Link refused (only http and https addresses are opened): {}", url);
        return false;
    }
    // Counted before the dry-run check and the spawn, so it counts accepted addresses, including
    // those only logged or whose start failed.
    ++g_opened;
    if (g_dryRun) {
        Log::Info("Link (not opened): {}", url);
        return true;
    }
    std::string program = "xdg-open", arg(url);
    // The address is one argument, so characters such as & or ; in it have no special meaning.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Link could not be opened: xdg-open is not available");
        return false;
    }
    // xdg-open hands the address on and exits; do not leave a zombie behind.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    Log::Info("Link opened: {}", url);
    return true;
}

}  // namespace eng
