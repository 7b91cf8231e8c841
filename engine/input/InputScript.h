#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace eng {

class InputSystem;

/// Scripted input for tests, demos and bug reports, one command a line,
/// times in game seconds since start, positions as fractions of the screen
/// from its top-left corner:
///   <t> tap <x> <y>
///   <t> drag <x0> <y0> <x1> <y1> <duration>   (press, move in even steps, release)
///   <t> path <duration> <x0> <y0> <x1> <y1> ... (press, move through the points spaced evenly
///                                               in time, release: a drag that bends)
///   <t> key <NAME> <seconds>                   (holds a key, by its SDL name: Right, Space, Escape)
///   <t> seed <n>                               (the game's chance, set before start-up)
///   <t> screenshot <file>
///   <t> quit
/// Blank lines and lines starting with # are skipped.
class InputScript {
public:
    enum class Kind { Tap, Drag, Key, Seed, Screenshot, Quit };
    struct Command {
        double time = 0;
        Kind kind = Kind::Tap;
        glm::vec2 from{0, 0}, to{0, 0};
        std::vector<glm::vec2> points;  ///< a path's points, from first to last
        double duration = 0;
        std::string file;
        KeyCode key = KeyCode::Escape;
        int line = 0;
    };

    /// The whole script, or nothing and the first bad line in error.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error);
    /// The longest script accepted (a recorded play of hours is far shorter).
    static constexpr std::size_t MAX_SCRIPT_BYTES = 8 * 1024 * 1024;
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error);

    /// Feeds the input due by this game time; screenshots due and a quit
    /// are reported back.
    void Update(double gameTime, InputSystem& input, int screenWidth, int screenHeight,
                std::vector<std::string>& screenshots, bool& quit);
    bool Finished() const { return next_ >= commands_.size() && active_.empty(); }
    double EndTime() const;
    /// The seed a seed line gives; 0 when there is none.
    unsigned Seed() const;
    const std::vector<Command>& Commands() const { return commands_; }

private:
    struct Active {
        Command cmd;
        bool pressed = false;
    };
    std::vector<Command> commands_;
    std::vector<Active> active_;
    size_t next_ = 0;
};

}  // namespace eng
