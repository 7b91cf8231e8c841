#pragma once
#include <memory>
#include <mutex>

/// A plain (non-scene) singleton created on first access under a lock.
template <class T>
class Singleton {
public:
    static T& instance() {
        std::lock_guard<std::mutex> lock(lock_);
        if (!instance_) instance_.reset(new T());
        return *instance_;
    }

protected:
    Singleton() = default;

private:
    static inline std::mutex lock_;
    static inline std::unique_ptr<T> instance_;
};
