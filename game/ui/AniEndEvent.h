#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/base/Enums.h"

/// Turns the end of a UI clip (an event "EndEvent" with an integer) into an action.
class AniEndEvent : public eng::Component {
    RH_COMPONENT(AniEndEvent)
public:
    void Describe(eng::Fields& f) override;
    void EndEvent(int _value);

    /// what the clip's end does: nothing, destroy the object, chain to aniName, the loading overlay's step, or the
    /// clear panel's multiplier
    AniEndEventType eventType = AniEndEventType::None;
    std::string aniName;  ///< the clip to chain to (kind Ani)
};
