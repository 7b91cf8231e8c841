/*
 * Resolves a handler by name at call time and runs it. Invoke hands each candidate component a
 * field visitor that ignores plain fields and catches the handler with the wanted name, so a
 * component's Describe doubles as its handler table.
 */
#include "engine/terrain/BoundHandler.h"

#include <functional>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {
class HandlerFinder final : public NullFields {
public:
    explicit HandlerFinder(const std::string& name) : name_(name) {}
    using NullFields::operator();
    // The first match wins; later handlers of the same name are ignored.
    void Handler(const char* name, std::function<void(int)> fn) override {
        if (!found && name_ == name) found = std::move(fn);
    }
    std::function<void(int)> found;

private:
    const std::string& name_;
};
}  // namespace

void BoundHandler::Describe(Fields& f) {
    f("target", target);
    f("component", component);
    f("handler", handler);
    f("argument", argument);
}

bool BoundHandler::Invoke() const {
    SceneObject* o = target.get();
    if (!o) {
        Log::Warning("handler \"{}\": its target is gone", handler);
        return false;
    }
    // The loop walks its own list of Refs, so a change to the object's components during a
    // Describe call cannot upset the iteration.
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->Components()) comps.emplace_back(c.get());
    for (auto& c : comps) {
        if (!c || (!component.empty() && component != c->TypeName())) continue;
        HandlerFinder finder(handler);
        c->Describe(finder);
        if (!finder.found) continue;
        finder.found(argument);
        return true;
    }
    Log::Warning("{}: no handler \"{}\" on {}", o->Name(), handler, component.empty() ? "its components" : component);
    return false;
}

}  // namespace eng
