#pragma once

namespace test {

/// Provides `impl` for an upward interface while it lives, then puts back
/// what was provided before: a test answers for the module above.
template <class I>
class Providing {
public:
    explicit Providing(I* impl) : previousFinder_(I::CurrentFinder()), previous_(current) {
        current = impl;
        I::ProvideBy([]() -> I* { return current; });
    }
    ~Providing() {
        current = previous_;
        I::ProvideBy(previousFinder_);
    }
    Providing(const Providing&) = delete;
    Providing& operator=(const Providing&) = delete;

private:
    static inline I* current = nullptr;
    typename I::Finder previousFinder_;
    I* previous_;
};

}  // namespace test
