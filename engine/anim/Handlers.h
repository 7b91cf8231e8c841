#pragma once
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace eng {

class Fields;
class SceneObject;
class Component;

/// Calls the handler a component of the object describes under that name
/// (`f.Handler("Play_OnClick", ...)`). all: every component that has it,
/// else only the first. Returns how many were called.
int InvokeHandler(SceneObject* target, std::string_view name, int argument, bool all = false,
                  std::string_view componentType = {});
bool HasHandler(const Component& c, std::string_view name);

/// A handler bound in content: the object, the handler's name, its integer
/// argument and, where several components have the name, which one.
struct HandlerBinding {
    Ref<SceneObject> target;  ///< the object whose component answers (this object when unset)
    std::string method;       ///< the handler's name, as the component describes it
    int argument = 0;         ///< the whole number the handler is given
    std::string component;    ///< which component answers, where several have the handler
    void Describe(Fields& f);
    /// Logs a line when nothing answers.
    bool Invoke(std::string_view from) const;
};

}  // namespace eng
