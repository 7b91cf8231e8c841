#pragma once
#include <glm/vec3.hpp>

#include "engine/base/AnimationCurve.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

/// Opens early stages close on the player and pulls back to the whole stage;
/// the end of the pull-back opens play.
class CameraZoomInOut : public eng::Component {
    RH_COMPONENT(CameraZoomInOut)
public:
    void Describe(eng::Fields& f) override;

    /// Jumps to the close view of pos; a given camera is the one zoomed from now on.
    void Init(const glm::vec3& pos, eng::Camera* _camera);
    void ZoomOut();
    /// Puts the camera on the whole-stage view at once (stages that open without the pull-back).
    void ShowFullView();

    eng::Camera* GetCamera() const;
    bool Zooming() const { return zoom && zoomOut; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct View {
        float size = 0;
        glm::vec3 pos{0};
    };
    /// The whole stage fitted to the window: its design frame (orthographicSizeOut
    /// high, the design ratio wide) between the screen's edges, its top just below
    /// the play screen's top bar, and down to the stage's lowest content; the
    /// ground fill under that may run off the bottom.
    View FullView() const;
    void Apply(const View& v);
    eng::Routine FinishZoomOut();
    void EnsureStarted();

    float inOutTime = 1.5f;  ///< the curve's length in seconds; the pull-back runs it at 1.5× speed
    /// The pull-back's easing from the close view to the whole-stage view
    eng::AnimationCurve animationCurve = eng::AnimationCurve::EaseInOut();
    float orthographicSizeIn = 5;  ///< the close view's half-height, where the pull-back starts
    /// The stage frame's half-height, which the whole-stage view fits (more where the window or the top bar needs
    /// it)
    float orthographicSizeOut = 10;
    float moveTime = 1;       ///< seconds after the pull-back starts before play opens on the whole-stage view
    float keepMargin = 0.5f;  ///< units of ground kept in view under the stage's lowest content

    eng::Ref<eng::Camera> camera;
    float posY = 0, posZ = 0;
    glm::vec3 zoomOutStartPos{0}, zoomOutEndPos{0};
    bool zoom = false, zoomOut = false;
    float curTime = 0;
    bool started = false;
    bool fullShown = false;  ///< the camera is on the whole-stage view, refitted when the window changes
    View shown;
};
