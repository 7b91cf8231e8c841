#include "engine/base/Random.h"

namespace eng {

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    // The published seeding: the increment must be odd, and the first step
    // mixes the seed in so that nearby seeds start far apart.
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lo, int hi) {
    if (hi < lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1u;
    if (span > 0xffffffffULL) return static_cast<int>(static_cast<std::int64_t>(lo) + Next());
    // Multiply-and-shift maps 32 bits onto the span; the few low products that
    // would favour some values are drawn again.
    const auto n = static_cast<std::uint32_t>(span);
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(m >> 32u));
}

float Random::Value() {
    return static_cast<float>(Next() >> 8u) * (1.0f / 16777216.0f);
}

float Random::Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    const float v = lo + (hi - lo) * Value();
    // Rounding can land on hi itself when the span is wide next to lo.
    return v < hi ? v : lo;
}

}  // namespace eng
