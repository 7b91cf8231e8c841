/*
 * Turns a property name into a binding that reads and writes one number of a scene object. Resolve
 * chooses a kind from the name (transform axis, active flag, described field or registered
 * channel), and Get and Set switch on that kind. Channels sit in one process-wide list, so a
 * channel must be registered before a name that relies on it is resolved. When the object or a
 * needed component is gone, Get returns 0 and Set does nothing.
 */
#include "engine/anim/PropertyBinding.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {

// Position and colour letters share indices, so "position.y" and "color.g" both give axis 1. Any
// other text gives -1, which callers treat as no match.
int AxisOf(std::string_view s) {
    if (s == "x" || s == "r") return 0;
    if (s == "y" || s == "g") return 1;
    if (s == "z" || s == "b") return 2;
    if (s == "w" || s == "a") return 3;
    return -1;
}

// Reads or writes one float field a component describes.
class FloatField final : public NullFields {
public:
    // A null write makes the visit a pure read. The name is held as a view and the value as a
    // pointer, so both must outlive the visitor.
    FloatField(std::string_view name, const float* write) : name_(name), write_(write) {}
    using NullFields::operator();
    void operator()(const char* name, float& v) override {
        if (name_ != name) return;
        found = true;
        if (write_) v = *write_;
        value = v;
    }
    void operator()(const char* name, int& v) override {
        if (name_ != name) return;
        found = true;
        // The cast drops the fraction: writing 2.9 stores 2, and value then reports 2.
        if (write_) v = static_cast<int>(*write_);
        value = static_cast<float>(v);
    }
    bool found = false;
    float value = 0;

private:
    std::string_view name_;
    const float* write_;
};

struct RegisteredChannel {
    std::string name;
    int axes = 1;
    PropertyBinding::Channel channel = nullptr;
};

// Built on first use, so registration works even from static initialisers that run before this
// file's own.
std::vector<RegisteredChannel>& Channels() {
    static std::vector<RegisteredChannel> channels;
    return channels;
}

}  // namespace

void PropertyBinding::RegisterChannel(std::string_view name, int axes, Channel channel) {
    // Only an identical name and function pair is skipped. The same name with another function is
    // kept, which lets several component types each supply their own "color".
    for (const auto& c : Channels())
        if (c.name == name && c.channel == channel) return;
    Channels().push_back({std::string(name), axes, channel});
}

std::optional<PropertyBinding> PropertyBinding::Resolve(SceneObject* target, std::string_view prop) {
    if (!target) return std::nullopt;
    PropertyBinding b;
    b.object_ = target;
    // Splits at the last dot: "color.r" gives head "color" and tail "r". Without a dot, the head
    // is the whole name.
    const auto dot = prop.rfind('.');
    const std::string_view head = prop.substr(0, dot), tail = dot == std::string_view::npos ? "" : prop.substr(dot + 1);
    auto withAxis = [&](Kind k, int maxAxis) -> std::optional<PropertyBinding> {
        b.kind_ = k;
        b.axis_ = AxisOf(tail);
        // Refuses axes the vector lacks: "position.w" gives axis 3, which is not below 3, so
        // nothing is bound.
        if (b.axis_ < 0 || b.axis_ >= maxAxis) return std::nullopt;
        return b;
    };
    if (prop.starts_with("field:")) {
        const std::string_view rest = prop.substr(6);
        // The first dot ends the type name, so the field name may contain dots itself.
        const auto d = rest.find('.');
        if (d == std::string_view::npos) return std::nullopt;
        const std::string_view type = rest.substr(0, d);
        for (const auto& c : target->Components())
            if (type == c->TypeName()) {
                b.kind_ = Kind::Field;
                b.component_ = c.get();
                b.field_ = std::string(rest.substr(d + 1));
                // A read-only visit proves that the component describes a float or int of this
                // name. Only the first component of the type is tried; if it lacks the field,
                // Resolve fails.
                FloatField probe(b.field_, nullptr);
                c->Describe(probe);
                if (!probe.found) return std::nullopt;
                return b;
            }
        return std::nullopt;
    }
    if (head == "localPosition") return withAxis(Kind::LocalPosition, 3);
    if (head == "position") return withAxis(Kind::Position, 3);
    if (head == "localEulerAngles" || head == "localRotation") return withAxis(Kind::Euler, 3);
    if (head == "localScale") return withAxis(Kind::Scale, 3);
    if (prop == "active") {
        b.kind_ = Kind::Active;
        return b;
    }
    // A whole-name channel ("fillAmount") before one with axes ("color.r").
    std::vector<const RegisteredChannel*> named;
    for (const auto& c : Channels())
        if (c.axes == 1 && c.name == prop) named.push_back(&c);
    // A whole-name channel leaves axis_ at 0; the tail is parsed as an axis only when no such
    // channel exists.
    if (named.empty()) {
        b.axis_ = AxisOf(tail);
        for (const auto& c : Channels())
            if (c.axes > 1 && c.name == head && b.axis_ >= 0 && b.axis_ < c.axes) named.push_back(&c);
    }
    // Components form the outer loop, so their order on the object decides first and registration
    // order second.
    for (const auto& comp : target->Components())
        for (const auto* c : named)
            if (c->channel(*comp, b.axis_)) {
                b.kind_ = Kind::Channel;
                b.channel_ = c->channel;
                b.component_ = comp.get();
                return b;
            }
    return std::nullopt;
}

bool PropertyBinding::Valid() const {
    if (!object_) return false;
    switch (kind_) {
        case Kind::LocalPosition:
        case Kind::Position:
        case Kind::Euler:
        case Kind::Scale:
        case Kind::Active:
            return true;
        default:
            // Channel and field bindings also need their component to be alive, while the kinds
            // above need only the object.
            return static_cast<bool>(component_);
    }
}

float PropertyBinding::Get() const {
    SceneObject* o = object_.get();
    if (!o) return 0;
    Transform* t = o->GetTransform();
    switch (kind_) {
        case Kind::LocalPosition:
            return t->LocalPosition()[axis_];
        case Kind::Position:
            return t->Position()[axis_];
        case Kind::Euler:
            return t->LocalEulerAngles()[axis_];
        case Kind::Scale:
            return t->LocalScale()[axis_];
        case Kind::Active:
            return o->ActiveSelf() ? 1.0f : 0.0f;
        default:
            break;
    }
    Component* c = component_.get();
    if (!c) return 0;
    switch (kind_) {
        case Kind::Channel:
            // The address is asked for on each access and not stored, so the binding keeps no
            // pointer into the component's data.
            return *channel_(*c, axis_);
        case Kind::Field: {
            FloatField f(field_, nullptr);
            c->Describe(f);
            return f.value;
        }
        default:
            return 0;
    }
}

void PropertyBinding::Set(float v) const {
    SceneObject* o = object_.get();
    if (!o) return;
    Transform* t = o->GetTransform();
    switch (kind_) {
        case Kind::LocalPosition: {
            glm::vec3 p = t->LocalPosition();
            // An unchanged value skips the setter, so a tween that holds still does not touch the
            // transform.
            if (p[axis_] != v) {
                p[axis_] = v;
                t->SetLocalPosition(p);
            }
            return;
        }
        case Kind::Position: {
            // The whole vector is read and written back so that the other two axes keep their
            // current values.
            glm::vec3 p = t->Position();
            p[axis_] = v;
            t->SetPosition(p);
            return;
        }
        case Kind::Euler: {
            glm::vec3 e = t->LocalEulerAngles();
            e[axis_] = v;
            t->SetLocalEulerAngles(e);
            return;
        }
        case Kind::Scale: {
            glm::vec3 s = t->LocalScale();
            if (s[axis_] != v) {
                s[axis_] = v;
                t->SetLocalScale(s);
            }
            return;
        }
        case Kind::Active:
            // Values above 0.5 mean active, and 0.5 itself means inactive. SetActive is called
            // only on a change, so a curve running from 0 to 1 switches the object once.
            if ((v > 0.5f) != o->ActiveSelf()) o->SetActive(v > 0.5f);
            return;
        default:
            break;
    }
    Component* c = component_.get();
    if (!c) return;
    switch (kind_) {
        case Kind::Channel:
            *channel_(*c, axis_) = v;
            break;
        case Kind::Field: {
            // Passing the address of v turns the same visitor into a writer.
            FloatField f(field_, &v);
            c->Describe(f);
            break;
        }
        default:
            break;
    }
}

}  // namespace eng
