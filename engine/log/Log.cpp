/*
 * Hands each line to the one sink shared by the whole program, or prints it to stderr with its
 * level's prefix when no sink is set.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace eng {
namespace {
Log::Sink& CurrentSink() {
    // Built on first use, so logging works even from another file's static initialisers.
    static Log::Sink sink;
    return sink;
}
}  // namespace

const char* Log::Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

void Log::Print(const LogLine& line) {
    std::fprintf(stderr, "%s%s\n", Prefix(line.level), line.text.c_str());
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (auto& sink = CurrentSink()) {
        sink(line);
    } else {
        Print(line);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace eng
