#include "game/data/TableManager.h"

void TableManager::LoadGameTable(std::function<void()> finish) {
    if (finish) finish();
}

void TableManager::Load(std::function<void()>) {}
