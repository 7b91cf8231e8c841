/*
 * Hides all messages in Init, then shows the one whose index equals the error's value and plays
 * its clip.
 */
#include "game/ui/UIErrorPopup.h"

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

void UIErrorPopup::Describe(eng::Fields& f) {
    f("errors", errors);
}

void UIErrorPopup::Init() {
    for (auto& e : errors)
        if (auto* o = e.get()) o->SetActive(false);
}

void UIErrorPopup::SetErropType(ErrorType errorType) {
    const auto i = static_cast<size_t>(errorType);
    // A value past the list's end and an empty entry both end as null, which is logged.
    eng::SceneObject* o = i < errors.size() ? errors[i].get() : nullptr;
    if (!o) {
        eng::Log::Error("UIErrorPopup: no message for the error {}", ToString(errorType));
        return;
    }
    o->SetActive(true);
    if (auto* anim = o->GetComponent<eng::Animation>()) {
        // Stopped first so that a repeated error restarts the flash.
        anim->Stop(CLIP);
        anim->Play(CLIP);
    }
}
