/*
 * Puts the stage module's component types into the registry that content is matched against, so
 * this has to run before a scene or stage naming them is placed.
 */
#include "game/stage/StageComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/stage/AspectUtility.h"
#include "game/stage/CameraZoomInOut.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageWall.h"

void RegisterStageComponents() {
    eng::ComponentRegistry::Register<StageManager>();
    eng::ComponentRegistry::Register<Stage>();
    eng::ComponentRegistry::Register<AspectUtility>();
    eng::ComponentRegistry::Register<StageWall>();
    eng::ComponentRegistry::Register<CameraZoomInOut>();
}
