#pragma once
#include <functional>

/// Every manager base registers how to forget its instance, so each test (and
/// each engine run) starts with no instances and creation allowed again.
class SingletonRegistry {
public:
    static void Add(std::function<void()> reset);
    static void ResetAll();
};
