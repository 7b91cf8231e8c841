#pragma once
#include "engine/scene/Component.h"

/// The main camera's zoom. (Shell: the zoom itself comes with the stage.)
class CameraZoomInOut : public eng::Component {
    RH_COMPONENT(CameraZoomInOut)
};
