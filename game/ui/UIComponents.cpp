#include "engine/content/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"

void RegisterUIComponents() {
    eng::ComponentRegistry::Register<UIManager>();
    eng::ComponentRegistry::Register<UIPlay>();
}
