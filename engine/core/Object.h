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

private:
    int instanceId_;
    std::shared_ptr<Object*> cell_;
};

/// A weak reference to a scene object or component.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : cell_(o ? o->LifeCell() : nullptr) {}
    Object* GetObject() const { return cell_ ? *cell_ : nullptr; }
    void Reset(const Object* o = nullptr) { cell_ = o ? o->LifeCell() : nullptr; }

protected:
    std::shared_ptr<Object*> cell_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
};

}  // namespace eng
