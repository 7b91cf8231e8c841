/*
 * Turns timed text commands into pointer and key calls on an InputSystem. Parse stops at the first
 * bad line and otherwise leaves the commands sorted by time. Update takes those due through next_
 * into active_, then carries each from press to release over several calls, so it expects a game
 * time that does not run backwards. Screenshots and quit go straight back to the caller.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/FileIO.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
constexpr double kTapHold = 0.05;  ///< seconds a tap stays down

/// Where a drag or path is at a share t of its duration.
glm::vec2 PointAt(const InputScript::Command& c, double t) {
    if (c.points.size() < 2) return c.from + (c.to - c.from) * static_cast<float>(t);
    const double at = t * static_cast<double>(c.points.size() - 1);
    // Three points make two segments of equal time: t = 0.75 gives at = 1.5, so i = 1 and f = 0.5,
    // halfway along the second. At t = 1 the cap holds i at 1 and f becomes 1, landing on the last
    // point without reading past it.
    const size_t i = std::min(static_cast<size_t>(at), c.points.size() - 2);
    const float f = static_cast<float>(at - static_cast<double>(i));
    return c.points[i] + (c.points[i + 1] - c.points[i]) * f;
}

bool ReadNumber(std::istringstream& in, double& out) {
    std::string tok;
    if (!(in >> tok)) return false;
    char* end = nullptr;
    out = std::strtod(tok.c_str(), &end);
    // The whole token must be a number: "1.5s" stops at the s and is refused, while "inf" and
    // "nan" convert but are not finite.
    return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream all{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(all, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        // Counting \r as blank lets empty lines with Windows endings be skipped too.
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream in(line);
        Command c;
        c.line = number;
        if (!ReadNumber(in, c.time) || c.time < 0) return fail("expected a time in seconds, 0 or more");
        std::string verb;
        in >> verb;
        auto fraction = [&](double& v) { return ReadNumber(in, v) && v >= 0 && v <= 1; };
        double x0, y0, x1, y1;
        if (verb == "tap") {
            if (!fraction(x0) || !fraction(y0)) return fail("tap needs x and y between 0 and 1");
            c.kind = Kind::Tap;
            c.from = c.to = {static_cast<float>(x0), static_cast<float>(y0)};
            c.duration = kTapHold;
        } else if (verb == "drag") {
            if (!fraction(x0) || !fraction(y0) || !fraction(x1) || !fraction(y1))
                return fail("drag needs x0 y0 x1 y1 between 0 and 1");
            if (!ReadNumber(in, c.duration) || c.duration <= 0) return fail("drag needs a duration above 0");
            c.kind = Kind::Drag;
            c.from = {static_cast<float>(x0), static_cast<float>(y0)};
            c.to = {static_cast<float>(x1), static_cast<float>(y1)};
        } else if (verb == "path") {
            if (!ReadNumber(in, c.duration) || c.duration <= 0) return fail("path needs a duration above 0");
            std::vector<double> xy;
            // Eating the blanks first lets trailing spaces end the list instead of being read as a
            // missing number.
            while (!(in >> std::ws).eof()) {
                double v = 0;
                if (!fraction(v)) return fail("path points need x and y between 0 and 1");
                xy.push_back(v);
            }
            // Four numbers are two points; an odd count means an x without its y.
            if (xy.size() < 4 || xy.size() % 2 != 0) return fail("path needs two points or more");
            for (size_t i = 0; i < xy.size(); i += 2)
                c.points.push_back({static_cast<float>(xy[i]), static_cast<float>(xy[i + 1])});
            c.kind = Kind::Drag;
            c.from = c.points.front();
            c.to = c.points.back();
        } else if (verb == "key") {
            std::string name;
            if (!(in >> name) || !KeyFromName(name, c.key))
                return fail(name.empty() ? "key needs a key name" : "unknown key \"" + name + "\"");
            if (!ReadNumber(in, c.duration) || c.duration < 0) return fail("key needs seconds to hold, 0 or more");
            c.kind = Kind::Key;
        } else if (verb == "seed") {
            double n = 0;
            // The top value is the largest 32-bit unsigned number, and 0 is refused because Seed()
            // returns it for "no seed".
            if (!ReadNumber(in, n) || n < 1 || n > 4294967295.0 || n != std::floor(n))
                return fail("seed needs a whole number from 1");
            c.kind = Kind::Seed;
            c.duration = 0;
            c.file = std::to_string(static_cast<unsigned long long>(n));
        } else if (verb == "screenshot") {
            if (!(in >> c.file)) return fail("screenshot needs a file name");
            c.kind = Kind::Screenshot;
        } else if (verb == "quit") {
            c.kind = Kind::Quit;
        } else {
            return fail(verb.empty() ? "missing command" : "unknown command \"" + verb + "\"");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
        script.commands_.push_back(c);
    }
    // Update stops at the first command not yet due, so time order is required; a stable sort
    // keeps commands of equal time in script order.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
    // A script is a short text file: a device or a pipe given instead must not block or fill memory.
    std::string why;
    const auto text = ReadSmallFile(file, MAX_SCRIPT_BYTES, &why);
    if (!text) {
        if (error) *error = why;
        return std::nullopt;
    }
    return Parse(*text, error);
}

unsigned InputScript::Seed() const {
    // The earliest seed by time wins, and its time does not delay it.
    for (const auto& c : commands_)
        if (c.kind == Kind::Seed) return static_cast<unsigned>(std::stoull(c.file));
    return 0;
}

double InputScript::EndTime() const {
    double end = 0;
    for (const auto& c : commands_) end = std::max(end, c.time + c.duration);
    return end;
}

void InputScript::Update(double now, InputSystem& input, int w, int h, std::vector<std::string>& shots, bool& quit) {
    auto toScreen = [&](glm::vec2 f) {
        // Script y runs down and input y runs up, hence the flip: on 800 by 600, (0.25, 0.1)
        // becomes (200, 540).
        return glm::vec2(f.x * static_cast<float>(w), (1 - f.y) * static_cast<float>(h));
    };
    // The small slack keeps a rounding error in the summed time from pushing a command to the next
    // call.
    while (next_ < commands_.size() && commands_[next_].time <= now + 1e-9) {
        const Command& c = commands_[next_++];
        switch (c.kind) {
            case Kind::Screenshot:
                shots.push_back(c.file);
                break;
            case Kind::Quit:
                quit = true;
                break;
            case Kind::Seed:
                break;
            default:
                active_.push_back({c, false});
        }
    }
    for (auto& a : active_) {
        if (a.cmd.kind == Kind::Key) {
            // Keys are held beside the pointer, never waiting for it.
            if (!a.pressed) {
                input.KeyDown(a.cmd.key);
                a.pressed = true;
            } else if (now >= a.cmd.time + a.cmd.duration - 1e-9) {
                // Press and release fall in different calls, so even a hold of 0 seconds lasts
                // until the next Update.
                input.KeyUp(a.cmd.key);
                a.cmd.duration = -1;
            }
            continue;
        }
        // A drag at 1 lasting 2 seconds is at t = 0.75 when now is 2.5; the clamp stops a late
        // call from overshooting the end.
        const double t = std::clamp((now - a.cmd.time) / std::max(a.cmd.duration, 1e-9), 0.0, 1.0);
        const glm::vec2 p = toScreen(PointAt(a.cmd, t));
        if (!a.pressed) {
            // One touch at a time, as a mouse gives; a later press waits.
            if (input.PointerHeld()) continue;
            // The press lands on the start point even when it comes late; the next call moves on
            // to where the clock says, or releases if time is up.
            input.PointerDown(toScreen(a.cmd.from));
            a.pressed = true;
            continue;
        }
        if (t >= 1) {
            input.PointerUp(toScreen(a.cmd.to));
            a.cmd.duration = -1;  // done
        } else {
            input.PointerMove(p);
        }
    }
    // Parse accepts no negative duration, so one below zero can only mean done. Erasing waits
    // until here because removing entries inside the loop would invalidate its iterators.
    std::erase_if(active_, [](const Active& a) { return a.cmd.duration < 0; });
}

}  // namespace eng
