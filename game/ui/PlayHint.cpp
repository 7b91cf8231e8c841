/*
 * Decides which beginner hints the play screen shows. Show records whether the finger is wanted,
 * and FollowFlight then only toggles a finger that Show has asked for.
 */
#include "game/ui/PlayHint.h"

#include "engine/content/Fields.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIShow.h"

void PlayHint::Describe(eng::Fields& f) {
    f("m_fingerTutorial", m_fingerTutorial);
    f("m_joystickText", m_joystickText);
    f("joystickTextLastStage", joystickTextLastStage);
}

void PlayHint::Show(bool enable) {
    auto* stages = StageManager::instance();
    const auto& run = stages->Run();
    fingerWanted = enable && run.CurrentStageNo == 1 && !stages->IsDaily();
    UIShow::Set(m_fingerTutorial, fingerWanted);
    // The line teaches the first stages; once the player has launched it only covers the action.
    const bool early = run.CurrentModeNo == 1 && run.CurrentStageNo <= joystickTextLastStage;
    // A count still at or above the tuning's full number means nothing has been launched: 3 of 3
    // shows the line, 2 of 3 hides it.
    const bool unlaunched = run.MissileCount >= stages->Tuning().missileCount;
    UIShow::Set(m_joystickText, enable && early && unlaunched);
}

void PlayHint::FollowFlight(bool flying) {
    if (fingerWanted) UIShow::Set(m_fingerTutorial, !flying);
}
