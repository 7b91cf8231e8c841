#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace eng {

/// Collects log lines while alive; the previous sink comes back when it ends.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Number of lines containing the text (at the given level, or any).
    int Count(std::string_view text) const;
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    std::string Joined() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
    bool echo_;
};

}  // namespace eng
