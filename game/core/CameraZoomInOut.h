#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

/// The main camera's zoom. (Shell: the zoom itself comes with the stage issue.)
class CameraZoomInOut : public eng::Component {
    RH_COMPONENT(CameraZoomInOut)
public:
    void Init(const glm::vec3& pos, eng::Component* camera) {
        zoomedAt = pos;
        (void)camera;
    }
    void ZoomOut() { zoomOutStarted = true; }
    glm::vec3 zoomedAt{0};
    bool zoomOutStarted = false;
};
