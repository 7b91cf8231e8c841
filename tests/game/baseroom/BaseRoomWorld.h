/*
 * Test world for the base room, built on the UI test world. The constructor looks up the two
 * managers once, after the UIWorld base is built, and keeps plain pointers it does not own. Tests
 * write clear records through the user data, then reach the room, its screen and its camera
 * through the helpers.
 */
#pragma once
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/baseroom/UIBaseRoom.h"
#include "tests/game/ui/UITestWorld.h"

namespace roomtest {

/// The shipped game with a save whose first mode is cleared up to a stage.
struct RoomWorld : uitest::UIWorld {
    BaseRoomManager* manager = nullptr;
    UserDataManager* user = nullptr;

    explicit RoomWorld(const std::string& name) : UIWorld(name) {
        manager = BaseRoomManager::instance();
        user = UserDataManager::instance();
    }
    // Both ends are included: ClearMode1(3) saves the value 2 for stages 1, 2 and 3. An upTo below
    // firstStage saves nothing.
    void ClearMode1(int upTo, int firstStage = 1) {
        for (int s = firstStage; s <= upTo; ++s) user->SaveModeInfo(1, s, 2);
    }
    BaseRoom* Room() const { return manager->BaseRoomObject(); }
    UIBaseRoom* Screen() const { return ui->BaseRoomScreen()->GetComponent<UIBaseRoom>(); }
    eng::Camera* RoomCamera() const { return Room() ? Room()->BaseRoomCamera() : nullptr; }
    /// Runs until the room camera has settled on its target.
    void Settle(float seconds = 2) { E().Advance(seconds); }
    bool Shot(const std::string& file) {
        auto* rs = E().FindSystem<eng::RenderSystem>();
        return rs && rs->RenderOffscreen(540, 960).SavePng(file);
    }
};

inline const std::string kRoom = "Canvas/Safe/BaseRoom";
inline const std::string kInvite = kRoom + "/InvitePopup";
inline const std::string kUnlockPopup = uitest::kPlay + "/BaseUnlockPopup";

}  // namespace roomtest
