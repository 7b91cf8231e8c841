/*
 * Numbers objects in order of creation and empties the life cell on destruction.
 */
#include "engine/base/Object.h"

namespace eng {
namespace {
int g_nextId = 1;
}

Object::Object() : instanceId_(g_nextId++), cell_(std::make_shared<Object*>(this)) {}

Object::~Object() {
    *cell_ = nullptr;
}

void Object::ResetInstanceIds() {
    g_nextId = 1;
}

}  // namespace eng
