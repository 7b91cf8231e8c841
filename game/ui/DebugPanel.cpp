/*
 * Carries out the debug buttons' actions for the UI root. Refresh shows or hides the buttons, and
 * the other methods each serve a press, keeping two independent switches here: whether the UI is
 * drawn and whether advertisements are on. Stage steps run as a delayed routine on a host
 * component, since this class is not a component itself.
 */
#include "game/ui/DebugPanel.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/services/AdsManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/LaunchJoystick.h"

void DebugPanel::Describe(eng::Fields& f) {
    f("m_uiCamera", m_uiCamera);
    f("m_uiCanvasAds", m_uiCanvasAds);
    f("m_debugBtns", m_debugBtns);
    f("text_AdsOnOff", text_AdsOnOff);
}

void DebugPanel::ShowAdsLabel() {
    if (auto* t = text_AdsOnOff.get()) t->SetText(isAdsOn ? "Ads On" : "Ads Off");
}

void DebugPanel::Refresh() {
    const bool debug = GameAbove::Get()->DebugMode();
    for (auto& b : m_debugBtns)
        if (auto* o = b.get()) o->SetActive(debug);
    if (debug) ShowAdsLabel();
}

// The flag stays set from the routine's start until the stage change has been made, so repeated
// presses within that time give one step, not several.
void DebugPanel::Step(eng::Component& host, bool next) {
    if (isClickDebubStage) return;
    host.StartRoutine(DebugStep(next));
}

eng::Routine DebugPanel::DebugStep(bool next) {
    isClickDebubStage = true;
    co_await eng::WaitSeconds(0.5f);
    if (next)
        StageManager::instance()->DebugNextStage();
    else
        StageManager::instance()->DebugPrevStage();
    isClickDebubStage = false;
}

void DebugPanel::UIOnOff(eng::Canvas* mainCanvas, LaunchJoystick* stick) {
    isUIOn = !isUIOn;
    if (auto* cam = m_uiCamera.get()) {
        // The mask has one bit per layer: a layer numbered 5 gives 1 << 5 = 32. An unknown name
        // gives a negative number, which must not be shifted, so the mask becomes 0 and the camera
        // draws nothing.
        const int layer = eng::Layers::NameToLayer(isUIOn ? "UI" : "Volumes");
        cam->cullingLayers.clear();
        cam->cullingMask = layer >= 0 ? 1 << layer : 0;
    }
    if (mainCanvas) mainCanvas->SetEnabled(isUIOn);
    if (!stick) return;
    eng::SceneObject* o = stick->Owner();
    if (!isUIOn) {
        // The stick keeps working on the second canvas; its holder on the main
        // canvas is the first child there, so back home it draws beneath the rest.
        joystickHome = o->Parent();
        // The home is noted before the move, as Parent() would name the second canvas afterwards.
        // Without that canvas the stick stays where it is.
        if (auto* ads = m_uiCanvasAds.get()) o->SetParent(ads->Owner(), false);
    } else if (auto* home = joystickHome.get()) {
        o->SetParent(home, false);
    }
}

void DebugPanel::ShowMediationDebugger() {
    // The house kit has no mediation screen of its own; say what it would show.
    auto* kit = eng::PublisherKit::Current();
    eng::Log::Info("Mediation debugger: rewarded ready {}, network {}", kit && kit->IsRewardedAdReady(),
                   kit && kit->IsNetworkReachable());
}

// The toggle starts off, so the first press turns advertisements on and shows the banner.
void DebugPanel::AdsOnOff() {
    isAdsOn = !isAdsOn;
    ShowAdsLabel();
    if (isAdsOn)
        AdsManager::instance()->ShowBannerAd();
    else
        AdsManager::instance()->HIdeBannerAd();
}
