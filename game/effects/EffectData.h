#pragma once
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "game/base/Enums.h"

/// One effect type's registration, set in the content.
struct EffectData {
    EffectType effectType = EffectType::PunchExplosion;  ///< the effect this row makes when the game asks for it
    eng::Asset<eng::Template> effectTemplate;            ///< carries an Effect component
    float duration = 1;                                  ///< seconds before it returns to its pool
    void Describe(eng::Fields& f) {
        f("effectType", effectType);
        f("template", effectTemplate);
        f("duration", duration);
    }
};
