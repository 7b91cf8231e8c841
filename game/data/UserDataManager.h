#pragma once
#include <functional>

#include "game/core/SceneSingleton.h"

/// The saved progress. (Start-up shell: records and rules come with the data layer.)
class UserDataManager : public SceneSingleton<UserDataManager> {
    RH_COMPONENT(UserDataManager)
public:
    void Load(std::function<void()> action) override;

    int PlayStage() const { return 0; }
    int Sound() const { return 1; }
    int Vibration() const { return 1; }
    int GetModeLastClearStageNo(int mode) const;
    bool IsRemainVisitor() const { return false; }
};
