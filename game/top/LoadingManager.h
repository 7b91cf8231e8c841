#pragma once
#include <functional>
#include <vector>

#include "game/base/SceneSingleton.h"

/// Runs start-up: the tables first, then every manager's load step in a fixed
/// order, and InitGame once all have reported.
class LoadingManager : public SceneSingleton<LoadingManager> {
    RH_COMPONENT(LoadingManager)
public:
    using LoadStep = std::function<void(std::function<void()>)>;

    int loadCount = 0;
    std::vector<LoadStep> loadList;

protected:
    void Start() override;

private:
    void LoadManager();
    void LoadComplete();
};
