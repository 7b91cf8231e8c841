#pragma once
#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Log lines go to stderr unless a sink (a test's LogCapture) takes them.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string_view text);
    static Sink SetSink(Sink sink);  ///< returns the previous sink

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
    }
};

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
