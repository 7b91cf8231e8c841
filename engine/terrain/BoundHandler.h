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
    Ref<SceneObject> target;
    std::string component;
    std::string handler;
    int argument = 0;
    void Describe(Fields& f);
    /// Calls it; returns false (with a log line) when nothing answers to it.
    bool Invoke() const;
};

}  // namespace eng
