/*
 * Gives the engine ownership of a newly built InputSystem.
 */
#include "engine/input/InputModule.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace eng {
void InstallInputModule(Engine& engine) {
    engine.AddOwnedSystem(std::make_unique<InputSystem>());
}
}  // namespace eng
