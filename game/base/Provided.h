#pragma once

/// The game's one way for a lower module to call up. The lower module
/// declares what it needs as an interface named "...Above", derived from
/// `Provided<...Above>`, and calls `Get()`; a module above implements it, and
/// `LinkGameModules` (game/top/ModuleLinks.cpp) says, once at boot, how the
/// implementation is found. So the caller names no type above it, the door
/// is one header with every operation written down, and a test provides its
/// own implementation by the same call.
template <class I>
class Provided {
public:
    using Finder = I* (*)();
    static void ProvideBy(Finder find) { finder = find; }
    /// The implementation, or null when none is provided (or it finds none).
    static I* Get() { return finder ? finder() : nullptr; }
    /// How it is found now, so a test that provides its own can put it back.
    static Finder CurrentFinder() { return finder; }

protected:
    ~Provided() = default;

private:
    static inline Finder finder = nullptr;
};
