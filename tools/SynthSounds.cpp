// Writes the game's short synthesised sounds (16-bit mono WAV) into the
// content folder. Deterministic: the same files every run.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

// Times are in seconds and pitches in Hz, gliding from f0 to f1. Noise ignores the pitch, but f0
// must still not be zero because the glide divides by it; the table gives noise 1 and 1.
struct Voice {
    double start, length, f0, f1, gain;
    enum Shape { Sine, Square, Triangle, Noise } shape = Sine;
};

// Adds the voices into one buffer, so overlapping ones sum and may pass 1 until Write clamps them.
// What runs past the given seconds is cut off.
std::vector<float> Render(const std::vector<Voice>& voices, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    uint32_t noise = 22222;
    for (const auto& v : voices) {
        double phase = 0;
        const auto s0 = static_cast<size_t>(v.start * kRate), n = static_cast<size_t>(v.length * kRate);
        for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(n);
            // Button's 900 to 1300 Hz passes about 1082 Hz halfway, the geometric mean.
            const double f = v.f0 * std::pow(v.f1 / v.f0, t);  // exponential glide
            // Phase is summed in cycles sample by sample, so the wave stays continuous while the
            // pitch changes.
            phase += f / kRate;
            double x = 0;
            switch (v.shape) {
                case Voice::Sine: x = std::sin(kTau * phase); break;
                case Voice::Square: x = std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6; break;
                // Runs from 1 at the start of a cycle through 0 at a quarter to -1 at the half,
                // then back up.
                case Voice::Triangle: x = 4 * std::abs(std::fmod(phase, 1.0) - 0.5) - 1; break;
                case Voice::Noise:
                    // The state starts from the same value in each Render call and the unsigned
                    // product wraps, so the noise repeats exactly; its top 24 bits are scaled to
                    // -1 up to just below 1.
                    noise = noise * 1664525u + 1013904223u;
                    x = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
                    break;
            }
            // Short attack, smooth decay: no clicks at either end.
            const double env = std::min(1.0, t * 40) * std::pow(1 - t, 1.6);
            out[s0 + i] += static_cast<float>(x * env * v.gain);
        }
    }
    return out;
}

bool Write(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's head make 36.
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamping comes before the conversion so that loud overlaps flatten instead of wrapping
        // round; full scale is 32000.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
        o.write(reinterpret_cast<const char*>(&v), 2);
    }
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Write the game's synthesised sounds"};
    std::string dir = std::string(RH_CONTENT_DIR) + "/Sound";
    app.add_option("--out", dir, "Folder to write into");
    CLI11_PARSE(app, argc, argv);
    std::filesystem::create_directories(dir);
    using V = Voice;
    const struct {
        const char* name;
        std::vector<Voice> voices;
        double seconds;
    } sounds[] = {
        {"Button", {{0, 0.08, 900, 1300, 0.5, V::Triangle}}, 0.1},
        {"DieEnemy", {{0, 0.25, 520, 140, 0.55, V::Square}, {0, 0.12, 1, 1, 0.25, V::Noise}}, 0.3},
        {"WeaponDrill", {{0, 0.5, 110, 90, 0.35, V::Square}, {0, 0.5, 1, 1, 0.15, V::Noise}}, 0.5},
        {"Win",
         {{0.00, 0.18, 523, 523, 0.4, V::Triangle},
          {0.12, 0.18, 659, 659, 0.4, V::Triangle},
          {0.24, 0.18, 784, 784, 0.4, V::Triangle},
          {0.36, 0.5, 1047, 1047, 0.45, V::Triangle}},
         0.9},
        {"Fail",
         {{0.0, 0.25, 392, 370, 0.4, V::Square}, {0.22, 0.25, 330, 311, 0.4, V::Square},
          {0.44, 0.55, 262, 220, 0.45, V::Square}},
         1.0},
        {"Rolling", {{0, 0.05, 1800, 1800, 0.3, V::Sine}, {0.06, 0.05, 2200, 2200, 0.3, V::Sine}}, 0.12},
    };
    // Stops at the first file that cannot be written; those before it stay.
    for (const auto& s : sounds) {
        const auto file = std::filesystem::path(dir) / (std::string(s.name) + ".wav");
        if (!Write(file, Render(s.voices, s.seconds))) return 1;
    }
    return 0;
}
