#pragma once

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
struct UserDataLinks;

/// Puts the game into a running engine: registers the component types and
/// places the game's scene ("Scene/Game"), whose managers then start up.
eng::SceneObject* BootGame(eng::Engine& engine);

/// Links the save store's unset calls to the stage sequencer and analytics.
void LinkUserData(UserDataLinks& links);

/// Start-up stopped with an error the player has been shown (broken tables).
bool StartupFailed();
