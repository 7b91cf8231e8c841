#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace eng {

/// Writes what the player did as a script that replays it: each press and
/// release of the pointer becomes a drag from where it went down to where it
/// came up over the time it was held (a tap is a drag that does not move), or a
/// path through where it was at every frame when it did not go straight,
/// each key a key line held as long, and the seed comes first. Positions are
/// fractions of the screen, times the game seconds of the frame that saw them.
class InputRecorder {
public:
    InputRecorder(InputSystem& input, std::filesystem::path file, unsigned seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Stamps what came in since the last call with this frame's game time,
    /// on a screen of this size.
    void Frame(double now, int width, int height);
    /// Writes the script (also done when destroyed); false when it cannot be written.
    bool Save();
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    struct Held {
        double time = 0;
        glm::vec2 from{0, 0};
        glm::vec2 at{0, 0};
        bool down = false;
        std::vector<glm::vec2> track;  ///< where it was at each frame since it went down
    };
    std::string PressLine(glm::vec2 upAt) const;
    void Take(const InputSystem::Raw& r);

    InputSystem& input_;
    std::filesystem::path file_;
    std::vector<InputSystem::Raw> pending_;
    std::vector<std::string> lines_;
    Held pointer_;
    std::vector<std::pair<KeyCode, double>> keys_;
    double now_ = 0;
    int width_ = 1, height_ = 1;
    bool saved_ = false;
};

}  // namespace eng
