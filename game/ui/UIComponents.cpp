#include "engine/content/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/ui/UIManager.h"

void RegisterUIComponents() {
    eng::ComponentRegistry::Register<UIManager>();
}
