#pragma once
#include "engine/scene/Component.h"

/// The main camera's shake. (Shell: the shake itself comes with the stage.)
class CameraShake : public eng::Component {
    RH_COMPONENT(CameraShake)
};
