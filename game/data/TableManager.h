#pragma once
#include <functional>

#include "game/core/SceneSingleton.h"

/// The data tables. (Start-up shell: the tables themselves come with the data layer.)
class TableManager : public SceneSingleton<TableManager> {
    RH_COMPONENT(TableManager)
public:
    /// Loads all tables and calls finish once every one is in.
    void LoadGameTable(std::function<void()> finish);
    /// Loaded through LoadGameTable instead: never calls action.
    void Load(std::function<void()> action) override;
};
