/*
 * Connects the UI root to its parts and forwards the game's calls to them. Init prepares the
 * pools, hides the screens and puts up the loading cover; Load then makes the health bars and sets
 * up the texts, and LoadUI shows the lobby and lifts the cover. After that the router switches
 * between lobby, play screen and base room, and its current screen decides what the debug
 * functions may do. An empty scene reference is either skipped or handed on as null.
 */
#include "game/ui/UIManager.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/actors/GameAbove.h"
#include "game/base/BuildSettings.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIErrorPopup.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIStageMode.h"
#include "game/ui/UITextManager.h"

void UIManager::Describe(eng::Fields& f) {
    debug.Describe(f);
    f("m_uiCanvas", m_uiCanvas);
    pools.Describe(f);
    screens.Describe(f);
    loading.Describe(f);
    f("m_uiErrorPopup", m_uiErrorPopup);
    f("uiTextManager", uiTextManager);
    f("m_getChNoti", m_getChNoti);
    f("m_getHammerNoti", m_getHammerNoti);
    f("m_saveNotice", m_saveNotice);
    f.Handler("DebugPrevStage_OnClick", [this](int) { DebugPrevStage_OnClick(); });
    f.Handler("DebugNextStage_OnClick", [this](int) { DebugNextStage_OnClick(); });
    f.Handler("UIOnOff", [this](int) { UIOnOff(); });
    f.Handler("ShowMediationDebugger_OnClick", [this](int) { ShowMediationDebugger_OnClick(); });
    f.Handler("AdsOnOff_OnClick", [this](int) { AdsOnOff_OnClick(); });
    f.Handler("SetDebug", [this](int) { SetDebug(); });
}

void UIManager::Init() {
    SceneSingleton::Init();
    // An instance the base class did not register stops here, so it builds no pools and covers no
    // screen.
    if (!IsRegistered()) return;
    // This hands the pools their makers, which Load relies on when it calls MakeBars.
    pools.Init(Owner(), m_uiCanvas.get(), uiTextManager.get());
    screens.HideAll();
    if (auto* popup = m_uiErrorPopup.get()) {
        popup->Owner()->SetActive(true);
        popup->Init();
    }
    loading.Cover();
    SetDebugBtns();
}

void UIManager::Load(std::function<void()> action) {
    // Calling an empty std::function would throw, so a caller may pass none.
    if (action) action();
    pools.MakeBars();
    // Saving may have failed while the records loaded, before the notice existed.
    ShowSaveTrouble(UserDataManager::instance()->Unsaved());
    if (auto* text = uiTextManager.get()) text->Initialize();
}

void UIManager::ShowSaveTrouble(bool failing) {
    if (auto* notice = m_saveNotice.get()) notice->SetActive(failing);
}

// Unlike SetLobby, this passes true to the router and lifts the loading cover that Init put up.
void UIManager::LoadUI() {
    SetDebugBtns();
    screens.ShowLobby(true);
    loading.Hide();
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetLobby() {
    SetDebugBtns();
    screens.ShowLobby(false);
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetPlay() {
    screens.ShowPlay();
    // The caption follows the stage the sequencer is about to place.
    if (auto* text = uiTextManager.get()) text->StageNo();
    eng::Log::Info("UIManager: play screen");
}

void UIManager::SetBaseRoom() {
    screens.ShowBaseRoom();
}

void UIManager::ShowGold(bool enable) {
    screens.ShowGold(enable);
}

void UIManager::ReturnStagePieces() {
    pools.ReturnStagePieces();
}

// The mode is switched first, so the buttons and the lobby's stage view refresh against the new
// state.
void UIManager::SetDebug() {
    GameAbove::Get()->SwitchDebugMode(BuildSettings::DebugTapCount());
    SetDebugBtns();
    // The lobby's locks and stage items follow the mode at once.
    if (auto* lobby = UiLobby(); lobby && CurrentScreen() == Screen::Lobby)
        if (auto* view = lobby->UiStageMode()) view->Init();
}

void UIManager::SetDebugBtns() {
    debug.Refresh();
}

// Opens the loading overlay before raising the popup, so a failed load does not leave the overlay
// closed over the screen.
void UIManager::StageLoadFailed() {
    PlayStageLoadingOpen();
    SetErrorPopup(ErrorType::Stage);
}

void UIManager::SetErrorPopup(ErrorType type) {
    // Logged before the popup is looked up, so the error leaves a trace even when the scene has no
    // popup.
    eng::Log::Info("UIManager: error popup {}", ToString(type));
    if (auto* popup = m_uiErrorPopup.get()) popup->SetErropType(type);
}

void UIManager::CheckInventoryNoti() {
    auto* user = UserDataManager::instance();
    if (auto* o = m_getChNoti.get()) o->SetActive(!user->ChNotiList().empty());
    if (auto* o = m_getHammerNoti.get()) o->SetActive(!user->PunchNotiList().empty());
}

void UIManager::ShowStartupError(const std::string& text) {
    // The text is kept in this object's overlay, while the static flag outlives the object.
    startupFailed = true;
    loading.ShowStartupError(text);
}

void UIManager::DebugPrevStage_OnClick() {
    // Stepping works from any screen but the lobby.
    if (CurrentScreen() != Screen::Lobby) debug.Step(*this, false);
}

void UIManager::DebugNextStage_OnClick() {
    if (CurrentScreen() != Screen::Lobby) debug.Step(*this, true);
}

void UIManager::UIOnOff() {
    auto* play = UiPlay();
    // The stick is null when there is no play screen or it has no stick.
    debug.UIOnOff(m_uiCanvas.get(), play ? play->GetLaunchJoystick() : nullptr);
}
