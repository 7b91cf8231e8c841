#include "engine/content/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/stage/AspectUtility.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"

void RegisterStageComponents() {
    eng::ComponentRegistry::Register<StageManager>();
    eng::ComponentRegistry::Register<Stage>();
    eng::ComponentRegistry::Register<AspectUtility>();
    eng::ComponentRegistry::Register<StageWall>();
}
