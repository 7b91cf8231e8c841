/*
 * Picks the wrap mode in force: the state's own, then the clip's, then Once, so never Default.
 */
#include "engine/anim/AnimationState.h"

namespace eng {

WrapMode AnimationState::EffectiveWrap() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return clip && clip->wrapMode != WrapMode::Default ? clip->wrapMode : WrapMode::Once;
}

}  // namespace eng
