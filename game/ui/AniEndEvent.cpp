/*
 * Reacts to a clip's event according to the kind set in content: Describe registers the settings
 * and the handler, and EndEvent picks the action. The event's integer matters only to the
 * stage-loading and clear-result kinds.
 */
#include "game/ui/AniEndEvent.h"

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"

void AniEndEvent::Describe(eng::Fields& f) {
    f("eventType", eventType);
    f("aniName", aniName);
    f.Handler("EndEvent", [this](int v) { EndEvent(v); });
}

void AniEndEvent::EndEvent(int _value) {
    switch (eventType) {
        case AniEndEventType::None:
        case AniEndEventType::Off:
            break;
        case AniEndEventType::Remove:
            if (auto* scene = Owner()->GetScene()) scene->Destroy(Owner());
            break;
        case AniEndEventType::Ani:
            // With no name set, or no Animation on the owner, the chain simply ends here.
            if (!aniName.empty())
                if (auto* anim = Owner()->GetComponent<eng::Animation>()) anim->Play(aniName);
            break;
        // The integer picks the step: 1 starts the stage loading, 2 hides this object, and other
        // values do nothing.
        case AniEndEventType::StageLoading:
            if (_value == 1)
                StageManager::instance()->StageLoadingStart();
            else if (_value == 2)
                Owner()->SetActive(false);
            break;
        case AniEndEventType::ResultClear:
            if (auto* play = UIManager::instance()->UiPlay()) play->AniEndEvent_Result(_value);
            break;
    }
}
