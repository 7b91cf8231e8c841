#pragma once

/// An interface a lower module calls and a higher one implements. The boot
/// says how the implementation is found, so the caller names no type above it.
template <class I>
class Provided {
public:
    using Finder = I* (*)();
    static void ProvideBy(Finder find) { finder = find; }
    /// The implementation, or null when none is provided (or it finds none).
    static I* Get() { return finder ? finder() : nullptr; }

protected:
    ~Provided() = default;

private:
    static inline Finder finder = nullptr;
};
