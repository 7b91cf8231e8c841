#pragma once

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

/// Puts the game into a running engine: registers the component types and
/// places the game's scene ("Scene/Game"), whose managers then start up.
eng::SceneObject* BootGame(eng::Engine& engine);

/// Start-up stopped with an error the player has been shown (broken tables).
bool StartupFailed();
