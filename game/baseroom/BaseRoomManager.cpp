/*
 * Decides when the base room is open to the player and switches between it and the lobby or a
 * stage. Load must run first, because it remembers the main camera and whether the room was
 * already unlocked. Enter builds the room once, turns the main camera off and may bring a visitor;
 * the two exits turn the camera on again and hide the room. The mode given to Enter is kept in
 * prevMode, which tells Exit where to go.
 */
#include "game/baseroom/BaseRoomManager.h"

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/UIBaseRoom.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"

namespace {
bool Owns(const std::vector<int>& list, int index) {
    for (int v : list)
        if (v == index) return true;
    return false;
}

// Lists table entries missing from owned, in table order, up to limit. With rows 1 to 5, owned {1,
// 3} and a limit of 2, it gives {2, 4}; a type without a table gives an empty list.
std::vector<int> NotOwned(BaseItemType type, const std::vector<int>& owned, size_t limit) {
    std::vector<int> out;
    const auto& map = TableManager::instance()->BaseItemInfoList();
    auto it = map.find(type);
    if (it == map.end()) return out;
    for (const auto& [index, info] : it->second) {
        if (out.size() >= limit) break;
        if (!Owns(owned, index)) out.push_back(index);
    }
    return out;
}
}  // namespace

void BaseRoomManager::Describe(eng::Fields& f) {
    f("unlockLv", unlockLv);
    f("unlockRvRewardGold", unlockRvRewardGold);
    f("visitorPopupInterval", visitorPopupInterval);
}

// Storing the unlock state now means IsNewOpen reports only an unlock that happens after loading.
// The callback runs before Load returns.
void BaseRoomManager::Load(std::function<void()> action) {
    unlockState = Unlock();
    mainCamera = eng::Camera::main();
    if (visitorPopupInterval <= 0) {
        eng::Log::Error("BaseRoomManager: visitorPopupInterval {} must be positive; using 1", visitorPopupInterval);
        visitorPopupInterval = 1;
    }
    if (action) action();
}

BaseRoom* BaseRoomManager::BaseRoomObject() const {
    return baseRoomObject.get();
}

void BaseRoomManager::SetBaseRoomObject(BaseRoom* room) {
    baseRoomObject = room;
}

bool BaseRoomManager::Unlock() const {
    return UserDataManager::instance()->GetModeLastClearStageNo(1) >= unlockLv;
}

// True once, on the first call after the required stage is cleared; the stored state then silences
// later calls.
bool BaseRoomManager::IsNewOpen() {
    if (unlockState || !Unlock()) return false;
    unlockState = true;
    return true;
}

// The interval is tested first to keep the remainder from dividing by zero. An interval of 5
// matches stages 5, 10 and 15, and also 0.
bool BaseRoomManager::IsVisitorStage(int stageNo) const {
    return visitorPopupInterval > 0 && stageNo % visitorPopupInterval == 0;
}

// Mode 0 just opens the room, while a mode above 0 also brings the current visitor with the invite
// popup. Mode 2 always leaves the stage and makes Exit go on to the next one.
void BaseRoomManager::Enter(int mode) {
    prevMode = mode;
    if (!baseRoomObject) {
        eng::SceneObject* made = eng::Instantiate(ROOM_TEMPLATE, Owner());
        BaseRoom* room = made ? made->GetComponent<BaseRoom>() : nullptr;
        if (!room) {
            eng::Log::Error("BaseRoomManager: {} has no BaseRoom on its root; the room stays shut", ROOM_TEMPLATE);
            // The main camera and screens are still untouched here, so a failed load leaves the
            // player where they were.
            if (made) Owner()->GetScene()->DestroyImmediate(made);
            getSubItem = 0;
            return;
        }
        baseRoomObject = room;
        room->Initialize();
    }
    BaseRoom* room = baseRoomObject.get();
    if (auto* cam = mainCamera.get()) cam->Owner()->SetActive(false);
    auto* ui = UIManager::instance();
    ui->PlayStageLoadingOpen();
    ui->SetBaseRoom();
    // Must come before GenerateVisitor: it resets the camera and clears the lock, which would undo
    // the arrival view.
    room->Enter();
    auto* stages = StageManager::instance();
    // The unlock popup enters from a cleared stage too: nothing of it may stay behind the room or the lobby.
    if (prevMode == 2 || stages->CurrentStage()) stages->ExitStage();
    if (prevMode > 0) {
        // A nonzero getSubItem skips the visitor for this entry only, as it is set back to 0 at
        // the end.
        if (getSubItem == 0) {
            const int id = UserDataManager::instance()->GetCurrentVisitorId();
            if (id > 0) {
                room->GenerateVisitor(id, true);
                if (auto* screen = Screen()) screen->OpenInvitePopup(prevMode, id);
            } else {
                // Callers check for a remaining visitor first; with none the room just opens.
                eng::Log::Warning("BaseRoomManager: Enter({}) with no visitor left to bring", prevMode);
            }
        }
    }
    ReleaseUnused();
    getSubItem = 0;
}

void BaseRoomManager::Exit() {
    if (auto* cam = mainCamera.get()) cam->Owner()->SetActive(true);
    auto* ui = UIManager::instance();
    if (prevMode == 2) {
        StageManager::instance()->NextStage(true);
    } else {
        ui->PlayStageLoadingOpen();
        ui->SetLobby();
    }
    if (auto* room = baseRoomObject.get()) room->Exit();
    ReleaseUnused();
}

// Skips the lobby and starts the stage after the last one cleared in this mode: with 7 cleared,
// stage 8.
void BaseRoomManager::Exit_NextLevel(int mode) {
    if (auto* cam = mainCamera.get()) cam->Owner()->SetActive(true);
    StageManager::instance()->StartStage(mode, UserDataManager::instance()->GetModeLastClearStageNo(mode) + 1);
    if (auto* room = baseRoomObject.get()) room->Exit();
    ReleaseUnused();
}

std::vector<int> BaseRoomManager::GetBuyableMainObjectList() const {
    return NotOwned(BaseItemType::Main, UserDataManager::instance()->MainBaseItemList(), SIZE_MAX);
}

// Unlike the main list, which has no limit, this one stops at MAX_SUB_OFFERS.
std::vector<int> BaseRoomManager::GetBuyableSubObjectList() const {
    return NotOwned(BaseItemType::Sub, UserDataManager::instance()->SubBaseItemList(), MAX_SUB_OFFERS);
}

UIBaseRoom* BaseRoomManager::Screen() const {
    eng::SceneObject* o = UIManager::instance()->BaseRoomScreen();
    return o ? o->GetComponent<UIBaseRoom>() : nullptr;
}

void BaseRoomManager::InitScreen() {
    if (auto* screen = Screen()) screen->Init();
}

// Checks the unlock itself, since Enter does not, and opens with mode 0 so that no visitor
// arrives.
bool BaseRoomManager::OpenFromStart() {
    if (!Unlock()) {
        eng::Log::Error(
            "--screen baseroom: the base room is still locked for this save: it opens once stage {} of "
            "mode 1 is cleared (cleared so far: {})",
            unlockLv, UserDataManager::instance()->GetModeLastClearStageNo(1));
        return false;
    }
    Enter(0);
    return true;
}

void BaseRoomManager::ReleaseUnused() {
    if (auto* res = eng::Resources::Current()) res->UnloadUnusedAssets();
}
