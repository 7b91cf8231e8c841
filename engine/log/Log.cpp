#include "engine/log/Log.h"

#include <cstdio>

namespace eng {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
const char* Prefix(LogLevel level) {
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
void ToStderr(const LogLine& line) {
    std::fprintf(stderr, "%s%s\n", Prefix(line.level), line.text.c_str());
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (auto& sink = CurrentSink()) {
        sink(line);
    } else {
        ToStderr(line);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    previous_ = Log::SetSink([this](const LogLine& line) {
        lines_.push_back(line);
        if (echo_) ToStderr(line);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& l : lines_) {
        out += Prefix(l.level);
        out += l.text;
        out += '\n';
    }
    return out;
}

}  // namespace eng
