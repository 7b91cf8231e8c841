#pragma once
#include <string_view>

namespace eng {

/// Opens a web address in the desktop's browser (xdg-open, started with an
/// argument vector, never through a shell). Only http and https addresses
/// are opened; anything else is refused with a log line.
class Link {
public:
    static bool Open(std::string_view url);
    /// Whether an address is one Open would pass on.
    static bool IsAllowed(std::string_view url);
    /// Tests and headless runs: record addresses instead of opening them.
    static void SetDryRun(bool dryRun);
    static int OpenedCount();
};

}  // namespace eng
