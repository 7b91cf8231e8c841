#pragma once
#include <utility>
#include <vector>

/// A small map that enumerates in the order keys were first added. Entries
/// are only added or updated, so a vector with a linear find is enough.
template <class K, class V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    /// The value under key, added at the end with V{} if absent.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    /// Adds key with value unless it is there; true when added.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
