#include "engine/runtime/InputRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/log/Log.h"

namespace eng {

namespace {
constexpr double kFrame = 1.0 / 60.0;  ///< a press held for less is still held a frame

// Times are written rounded down: a script line fires on the first frame at
// or after its time, so rounding up could move it a frame later.
double Down4(double t) {
    return std::floor(t * 1e4) / 1e4;
}
}  // namespace

InputRecorder::InputRecorder(InputSystem& input, std::filesystem::path file, unsigned seed)
    : input_(input), file_(std::move(file)) {
    lines_.push_back("# recorded play: replay with --script");
    if (seed != 0) lines_.push_back(fmt::format("0 seed {}", seed));
    input_.SetListener([this](const InputSystem::Raw& r) { pending_.push_back(r); });
}

InputRecorder::~InputRecorder() {
    input_.SetListener(nullptr);
    if (!saved_) Save();
}

void InputRecorder::Frame(double now, int width, int height) {
    now_ = now;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    for (const auto& r : pending_) Take(r);
    pending_.clear();
    if (pointer_.down) pointer_.track.push_back(pointer_.at);
}

void InputRecorder::Take(const InputSystem::Raw& r) {
    switch (r.kind) {
        case InputSystem::Raw::Kind::Down:
            pointer_ = {now_, r.position, r.position, true, {}};
            break;
        case InputSystem::Raw::Kind::Move:
            pointer_.at = r.position;
            break;
        case InputSystem::Raw::Kind::Up:
            if (!pointer_.down) break;
            pointer_.down = false;
            lines_.push_back(PressLine(r.position));
            break;
        case InputSystem::Raw::Kind::KeyDown:
            if (std::none_of(keys_.begin(), keys_.end(), [&](const auto& k) { return k.first == r.key; }))
                keys_.emplace_back(r.key, now_);
            break;
        case InputSystem::Raw::Kind::KeyUp: {
            auto it = std::find_if(keys_.begin(), keys_.end(), [&](const auto& k) { return k.first == r.key; });
            if (it == keys_.end()) break;
            lines_.push_back(fmt::format("{:.4f} key {} {:.4f}", Down4(it->second), KeyName(r.key),
                                         Down4(now_) - Down4(it->second)));
            keys_.erase(it);
            break;
        }
    }
}

std::string InputRecorder::PressLine(glm::vec2 upAt) const {
    // Pixels from the bottom-left to fractions from the top-left, as scripts have them.
    auto frac = [&](glm::vec2 p) {
        return glm::vec2(std::clamp(p.x / static_cast<float>(width_), 0.0f, 1.0f),
                         std::clamp(1.0f - p.y / static_cast<float>(height_), 0.0f, 1.0f));
    };
    const double start = Down4(pointer_.time);
    const double held = std::max(Down4(kFrame), Down4(now_) - start);
    const glm::vec2 a = frac(pointer_.from), b = frac(upAt);
    // A press that went straight from a to b at an even pace replays as a drag; anything
    // else as the path it took, one point a frame, so steering replays as it was played.
    // The point of frame k is the k-th of the path: it starts where the press went down and
    // ends where it came up.
    std::vector<glm::vec2> points;
    for (auto p : pointer_.track) points.push_back(frac(p));
    if (points.empty())
        points.push_back(a);
    else
        points.front() = a;
    points.push_back(b);
    bool straight = true;
    for (size_t i = 0; i < points.size() && straight; ++i) {
        const float t = points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1) : 0.0f;
        const glm::vec2 d = points[i] - (a + (b - a) * t);
        straight = std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f;
    }
    if (straight) return fmt::format("{:.4f} drag {:.5f} {:.5f} {:.5f} {:.5f} {:.4f}", start, a.x, a.y, b.x, b.y, held);
    // A path's points are spaced by its own start and length, so both are written in full: the
    // replay then finds each frame's point where the play had it.
    const double exactStart = std::floor(pointer_.time * 1e9) / 1e9;
    const double exactHeld = std::max(kFrame, std::floor(now_ * 1e9) / 1e9 - exactStart);
    std::string line = fmt::format("{:.9f} path {:.9f}", exactStart, exactHeld);
    // Seven places: the replay must steer exactly as the play did.
    for (auto p : points) line += fmt::format(" {:.7f} {:.7f}", p.x, p.y);
    return line;
}

bool InputRecorder::Save() {
    saved_ = true;
    // What is still held when the run ends is let go at its end.
    auto lines = lines_;
    for (const auto& [key, since] : keys_)
        lines.push_back(fmt::format("{:.4f} key {} {:.4f}", Down4(since), KeyName(key), Down4(now_) - Down4(since)));
    lines.push_back(fmt::format("{:.4f} quit", Down4(now_)));
    // In time order to read; lines are written when a press ends.
    auto time = [](const std::string& l) { return l[0] == '#' ? -1.0 : std::strtod(l.c_str(), nullptr); };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const std::string& a, const std::string& b) { return time(a) < time(b); });
    std::ofstream out(file_);
    for (const auto& l : lines) out << l << '\n';
    out.close();
    if (!out) {
        Log::Error("The recording could not be written to {}", file_.string());
        return false;
    }
    Log::Info("Recorded {} lines to {}", lines.size(), file_.string());
    return true;
}

}  // namespace eng
