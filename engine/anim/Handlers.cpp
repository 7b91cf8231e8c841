/*
 * Looks up handlers by name: a component's Describe is run with a visitor that listens only for
 * Handler calls and keeps the function. HasHandler and InvokeHandler share that visitor, and
 * HandlerBinding::Invoke passes its stored target, name, argument and component type on to
 * InvokeHandler.
 */
#include "engine/anim/Handlers.h"

#include <functional>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
class HandlerFinder final : public NullFields {
public:
    explicit HandlerFinder(std::string_view name) : name_(name) {}
    using NullFields::operator();
    void Handler(const char* name, std::function<void(int)> fn) override {
        // The first match is kept, so a component that describes one name twice answers with the
        // earlier function.
        if (!found && name_ == name) found = std::move(fn);
    }
    std::function<void(int)> found;

private:
    std::string_view name_;
};
}  // namespace

bool HasHandler(const Component& c, std::string_view name) {
    HandlerFinder f(name);
    const_cast<Component&>(c).Describe(f);
    return static_cast<bool>(f.found);
}

int InvokeHandler(SceneObject* target, std::string_view name, int argument, bool all, std::string_view type) {
    if (!target || name.empty()) return 0;
    // Copy first: a handler may add or remove components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target->Components()) comps.emplace_back(c.get());
    int called = 0;
    for (auto& ref : comps) {
        Component* c = ref.get();
        // Checked on every turn, because a handler called earlier in the loop may have removed
        // this component. An empty type accepts any component.
        if (!c || (!type.empty() && type != c->TypeName())) continue;
        HandlerFinder f(name);
        c->Describe(f);
        if (!f.found) continue;
        f.found(argument);
        ++called;
        if (!all) break;
    }
    return called;
}

void HandlerBinding::Describe(Fields& f) {
    f("target", target);
    f("method", method);
    f("argument", argument);
    f("component", component);
}

bool HandlerBinding::Invoke(std::string_view from) const {
    SceneObject* t = target.get();
    if (!t) {
        Log::Warning("{}: handler {} has no target object", from, method);
        return false;
    }
    // With all false, the count is either 0 or 1.
    if (InvokeHandler(t, method, argument, false, component) == 0) {
        Log::Warning("{}: no component of {} has a handler {}", from, t->Name(), method);
        return false;
    }
    return true;
}

}  // namespace eng
