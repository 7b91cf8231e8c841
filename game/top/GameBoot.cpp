/*
 * Brings the game up by registering the component types before placing the scene, and reports a
 * failed start-up.
 */
#include "game/top/GameBoot.h"

#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "game/top/GameComponents.h"
#include "game/ui/UIManager.h"

eng::SceneObject* BootGame(eng::Engine&) {
    RegisterGameComponents();
    auto* root = eng::Instantiate("Scene/Game");
    if (!root) {
        eng::Log::Error("BootGame: the game scene \"Scene/Game\" could not be placed");
        return root;
    }
    return root;
}

bool StartupFailed() {
    auto* ui = UIManager::m_Instance.get();
    // The flag is static, so it counts even when no UIManager instance exists.
    return UIManager::startupFailed || (ui && !ui->StartupError().empty());
}
