/*
 * Puts itself in as the log sink, stores each line and answers searches over them.
 */
#include "engine/log/LogCapture.h"

namespace eng {

LogCapture::LogCapture(bool echo) : echo_(echo) {
    // The sink holds this object's address, so the capture must not move while installed.
    previous_ = Log::SetSink([this](const LogLine& line) {
        lines_.push_back(line);
        if (echo_) Log::Print(line);
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or a dead one's sink is put back.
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
        out += Log::Prefix(l.level);
        out += l.text;
        out += '\n';
    }
    return out;
}

}  // namespace eng
