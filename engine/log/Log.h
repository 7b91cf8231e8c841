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
    /// "warning: ", "error: " or nothing: what a line of the level starts with.
    static const char* Prefix(LogLevel level);
    /// Writes a line to stderr, as when no sink is set.
    static void Print(const LogLine& line);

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

}  // namespace eng
