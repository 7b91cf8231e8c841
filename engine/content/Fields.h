#pragma once
#include <concepts>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/AnimationCurve.h"
#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace eng {

class SceneObject;
class Resources;
class Fields;

/// Resolves a reference target on the object a path names: the object itself,
/// its transform, or one of its components.
struct ResolvedRef {
    Object* object = nullptr;
    void* typed = nullptr;  ///< the same object as the field's type sees it
};
using RefResolver = ResolvedRef (*)(SceneObject*);
template <class T>
ResolvedRef ResolveRef(SceneObject* o);

/// A content asset named by resource path and loaded when the template loads.
class AssetBase {
public:
    virtual ~AssetBase() = default;
    std::string path;
    virtual bool LoadFrom(Resources& resources) = 0;
    virtual bool Loaded() const = 0;
};

template <class T>
class Asset : public AssetBase {
public:
    Asset() = default;
    explicit Asset(std::string p) { path = std::move(p); }
    T* get() const { return resource_.get(); }
    T* operator->() const { return resource_.get(); }
    const std::shared_ptr<T>& Shared() const { return resource_; }
    explicit operator bool() const { return resource_ != nullptr; }
    bool Loaded() const override { return resource_ != nullptr; }
    bool LoadFrom(Resources& resources) override;

private:
    std::shared_ptr<T> resource_;
};

/// Names of an enumeration's values, found by argument-dependent lookup:
/// `std::span<const char* const> EnumNameList(MyEnum)` next to the enum.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNameList(e) } -> std::convertible_to<std::span<const char* const>>;
};

template <class S>
concept Describable = requires(S s, Fields& f) {
    s.Describe(f);
};

/// Access to a list field's elements, whatever their type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void Visit(size_t i, Fields& f, const char* name) = 0;
};

/// The one description of a component's content fields. Loading from JSON,
/// collecting button handlers and other passes are visitors over it.
class Fields {
public:
    virtual ~Fields() = default;

    virtual void operator()(const char* name, bool& v) = 0;
    virtual void operator()(const char* name, int& v) = 0;
    virtual void operator()(const char* name, float& v) = 0;
    virtual void operator()(const char* name, std::string& v) = 0;
    virtual void operator()(const char* name, glm::vec2& v) = 0;
    virtual void operator()(const char* name, glm::vec3& v) = 0;
    virtual void operator()(const char* name, glm::vec4& v) = 0;
    virtual void operator()(const char* name, Color& v) = 0;
    virtual void operator()(const char* name, AnimationCurve& v) = 0;

    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& e) {
        int v = static_cast<int>(e);
        if constexpr (NamedEnum<E>)
            EnumField(name, v, EnumNameList(e));
        else
            EnumField(name, v, {});
        e = static_cast<E>(v);
    }

    template <class T>
    void operator()(const char* name, Ref<T>& r) {
        RefField(name, r, &ResolveRef<T>);
    }

    template <class T>
    requires std::derived_from<T, AssetBase>
    void operator()(const char* name, T& a) { AssetField(name, a); }

    template <class S>
    requires Describable<S>
    void operator()(const char* name, S& s) {
        NestedField(name, [&s](Fields& f) { s.Describe(f); });
    }

    template <class T>
    void operator()(const char* name, std::vector<T>& v) {
        static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element references; use int");
        struct Access final : ListAccess {
            explicit Access(std::vector<T>& v_) : v(v_) {}
            std::vector<T>& v;
            size_t Size() const override { return v.size(); }
            void Resize(size_t n) override { v.resize(n); }
            void Visit(size_t i, Fields& f, const char* n) override { f(n, v[i]); }
        } access(v);
        ListField(name, access);
    }

    /// A handler that content can bind by name (a button's click), taking the
    /// integer argument set beside the binding.
    virtual void Handler(const char* /*name*/, std::function<void(int)> /*fn*/) {}

protected:
    virtual void EnumField(const char* name, int& v, std::span<const char* const> names) = 0;
    virtual void RefField(const char* name, RefBase& r, RefResolver resolve) = 0;
    virtual void AssetField(const char* name, AssetBase& a) = 0;
    virtual void NestedField(const char* name, const std::function<void(Fields&)>& describe) = 0;
    virtual void ListField(const char* name, ListAccess& list) = 0;
};

/// A visitor that ignores every field; derive to look at some of them.
class NullFields : public Fields {
public:
    using Fields::operator();
    void operator()(const char*, bool&) override {}
    void operator()(const char*, int&) override {}
    void operator()(const char*, float&) override {}
    void operator()(const char*, std::string&) override {}
    void operator()(const char*, glm::vec2&) override {}
    void operator()(const char*, glm::vec3&) override {}
    void operator()(const char*, glm::vec4&) override {}
    void operator()(const char*, Color&) override {}
    void operator()(const char*, AnimationCurve&) override {}

protected:
    void EnumField(const char*, int&, std::span<const char* const>) override {}
    void RefField(const char*, RefBase&, RefResolver) override {}
    void AssetField(const char*, AssetBase&) override {}
    void NestedField(const char*, const std::function<void(Fields&)>&) override {}
    void ListField(const char*, ListAccess&) override {}
};

}  // namespace eng

#include "engine/content/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
ResolvedRef ResolveRef(SceneObject* o) {
    T* t = nullptr;
    if constexpr (std::is_same_v<T, SceneObject>)
        t = o;
    else if constexpr (std::is_same_v<T, Transform>)
        t = o->GetTransform();
    else
        t = o->GetComponent<T>();
    return {t, static_cast<void*>(t)};
}

template <class T>
bool Asset<T>::LoadFrom(Resources& resources) {
    resource_ = path.empty() ? nullptr : resources.Load<T>(path);
    return resource_ != nullptr;
}
}  // namespace eng
