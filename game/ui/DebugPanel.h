#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class Camera;
class Canvas;
class Component;
class Fields;
class SceneObject;
class Text;
}  // namespace eng
class LaunchJoystick;

/// The hidden debug buttons of the UI root (shown only in debug mode): stage
/// steps, the UI on/off switch, the mediation debugger and the advertisement toggle.
class DebugPanel {
public:
    void Describe(eng::Fields& f);

    /// The buttons follow debug mode; the toggle's label follows the toggle.
    void Refresh();
    /// One stage back or on after 0.5 s, on host; dropped while one is pending.
    void Step(eng::Component& host, bool next);
    /// Switches the UI off (the camera draws "Volumes", the stick moves to the
    /// second canvas so it still works) or on again.
    void UIOnOff(eng::Canvas* mainCanvas, LaunchJoystick* stick);
    void ShowMediationDebugger();
    void AdsOnOff();

    bool IsUIOn() const { return isUIOn; }
    /// With debug mode on and this off, rewarded requests succeed at once.
    bool IsAdsOn() const { return isAdsOn; }

private:
    eng::Routine DebugStep(bool next);
    void ShowAdsLabel();

    eng::Ref<eng::Camera> m_uiCamera;                     ///< the camera that draws the UI
    eng::Ref<eng::Canvas> m_uiCanvasAds;                  ///< the second canvas: holds the stick while the UI is off
    std::vector<eng::Ref<eng::SceneObject>> m_debugBtns;  ///< previous, next, UI on/off, mediation, ads toggle
    eng::Ref<eng::Text> text_AdsOnOff;                    ///< the advertisement toggle's label
    eng::Ref<eng::SceneObject> joystickHome;
    bool isUIOn = true;
    bool isAdsOn = false;
    bool isClickDebubStage = false;
};
