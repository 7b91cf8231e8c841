/*
 * Keeps one process-wide journal that JournalOf filters but does not clear.
 */
#include "tests/support/Probe.h"

namespace test {

std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalOf(std::initializer_list<const char*> hooks) {
    std::vector<std::string> out;
    // The colon in the suffix keeps Update from also matching probe:FixedUpdate.
    for (const auto& e : Probe::Journal())
        for (const char* h : hooks)
            if (e.size() > std::string(h).size() && e.ends_with(std::string(":") + h)) out.push_back(e);
    return out;
}

}  // namespace test
