/*
 * Registers the CSV reader, the table manager and the user data manager with the engine's
 * component registry in one call.
 */
#include "game/data/DataComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/data/CSVReader.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"

void RegisterDataComponents() {
    eng::ComponentRegistry::Register<CSVReader>();
    eng::ComponentRegistry::Register<TableManager>();
    eng::ComponentRegistry::Register<UserDataManager>();
}
