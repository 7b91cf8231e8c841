#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

/// Free UI items (health bars, flying gold, ...) kept hidden for reuse. An item
/// whose object went away leaves the pool; when none is free, one is made.
template <class T>
class Pool {
public:
    /// make builds one hidden item, or answers null when it cannot.
    void SetMaker(std::function<T*()> make) { make_ = std::move(make); }

    /// Makes up to n more free items.
    void Grow(int n) {
        for (int i = 0; i < n && make_; ++i)
            if (T* item = make_()) free_.push_back(item);
    }

    /// A free item, now out of the pool; null when none is left and none can be made.
    T* Take() {
        std::erase_if(free_, [](const eng::Ref<T>& r) { return !r; });
        if (free_.empty()) Grow(1);
        if (free_.empty()) return nullptr;
        T* item = free_.front().get();
        free_.erase(free_.begin());
        return item;
    }

    /// Hides the item and makes it free again (once, however often it is returned).
    void Return(T* item) {
        if (!item) return;
        item->Owner()->SetActive(false);
        if (std::none_of(free_.begin(), free_.end(), [item](const eng::Ref<T>& r) { return r.get() == item; }))
            free_.push_back(item);
    }

private:
    std::function<T*()> make_;
    std::vector<eng::Ref<T>> free_;
};
