#pragma once
#include <string>

#include "engine/base/Object.h"

namespace eng {

class Fields;
class SceneObject;

/// A handler named in content, to be called on an object: "target" (a path in
/// the template), "component" (its type name; empty: any), "handler" (the
/// name the component gives it in its description) and "argument".
struct BoundHandler {
    Ref<SceneObject> target;  ///< the object whose component answers (this object when unset)
    std::string component;    ///< which component answers (the first that has the handler when empty)
    std::string handler;      ///< the handler's name, as the component describes it
    int argument = 0;         ///< the whole number the handler is given
    void Describe(Fields& f);
    /// Calls it; returns false (with a log line) when nothing answers to it.
    bool Invoke() const;
};

}  // namespace eng
