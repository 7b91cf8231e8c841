#pragma once
#include "engine/scene/Component.h"

/// A bystander. (Shell: persons come with the stage issue.)
class Person : public eng::Component {
    RH_COMPONENT(Person)
public:
    void AniClear() { clearPlayed = true; }
    bool clearPlayed = false;
};
