#pragma once
#include <memory>

namespace eng {

/// Base of everything a scene holds (scene objects and components): an
/// instance id and a life cell that Ref<T> watches, so a reference to a
/// destroyed object reads as empty instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<Object*>& LifeCell() const { return cell_; }

    static void ResetInstanceIds();  ///< tests: ids start again from 1

protected:
    friend class Scene;
    /// From now on every Ref to this object reads empty (the memory may live a little longer).
    void MarkDestroyed() { *cell_ = nullptr; }

private:
    int instanceId_;
    std::shared_ptr<Object*> cell_;
};

/// A weak reference to a scene object or component. It keeps the typed
/// pointer beside the life cell, so reading it needs no complete type.
class RefBase {
public:
    RefBase() = default;
    Object* GetObject() const { return cell_ ? *cell_ : nullptr; }
    /// Points at o, whose typed address (as the holder's type) is typed.
    void Reset(const Object* o, void* typed) {
        cell_ = o ? o->LifeCell() : nullptr;
        typed_ = o ? typed : nullptr;
    }
    void Reset() { Reset(nullptr, nullptr); }

protected:
    void* Typed() const { return GetObject() ? typed_ : nullptr; }

private:
    std::shared_ptr<Object*> cell_;
    void* typed_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) Reset(p, static_cast<void*>(p));
    }
    T* get() const { return static_cast<T*>(Typed()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
};

}  // namespace eng
