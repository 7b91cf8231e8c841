#pragma once
#include <cstdint>

namespace eng {

/// A seeded stream of chance whose every result is fixed by its seed alone, on
/// every compiler and standard library: the standard engines are, but the
/// standard distributions are not, so a recording, a seed or a stored plan
/// would replay differently elsewhere. Bits are PCG32 (XSH-RR, 64-bit state);
/// the ranges below are drawn here, not by `<random>`.
class Random {
public:
    /// Default stream of every generator seeded with one number.
    static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(std::uint64_t seed = 0, std::uint64_t stream = kDefaultStream) { Seed(seed, stream); }

    /// Restarts the stream; two generators seeded alike give the same results.
    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    /// 32 uniform bits.
    std::uint32_t Next();

    /// Whole number from lo to hi inclusive, every value equally likely (no
    /// modulo bias); lo when hi < lo.
    int Range(int lo, int hi);

    /// Uniform in [0, 1), in steps of 2^-24 so that every value is an exact float.
    float Value();

    /// Uniform in [lo, hi); lo when hi <= lo.
    float Range(float lo, float hi);

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace eng
