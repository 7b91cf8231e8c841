/*
 * Makes the model for one place in the room from its type and table index. Initialize stores both
 * and hides the place, and GenerateItem later looks up the table row, instantiates the prefab
 * under the place and shows it. A missing place or row is logged and leaves the place hidden.
 */
#include "game/baseroom/BaseObject.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/data/TableManager.h"

void BaseObject::Describe(eng::Fields& f) {
    f("itemTransform", itemTransform);
}

void BaseObject::Initialize(BaseItemType type, int index) {
    baseItemType = type;
    baseItemIndex = index;
    if (auto* t = itemTransform.get()) t->Owner()->SetActive(false);
}

void BaseObject::GenerateItem() {
    // Repeated calls are harmless: BaseRoom asks again on every Enter for what is owned, and the
    // existing model stays.
    if (item) return;
    eng::Transform* place = itemTransform.get();
    if (!place) {
        eng::Log::Error("BaseObject {}: no itemTransform", Owner()->Name());
        return;
    }
    const auto* tables = TableManager::instance();
    if (baseItemType == BaseItemType::Main || baseItemType == BaseItemType::Sub) {
        const auto* info = tables->GetBaseItemInfo(baseItemType, baseItemIndex);
        if (!info) {
            eng::Log::Error("BaseObject {}: no base item {} of type {}", Owner()->Name(), baseItemIndex,
                            static_cast<int>(baseItemType));
            return;
        }
        const char* folder = baseItemType == BaseItemType::Main ? "MainObject" : "SubObject";
        item = eng::Instantiate(fmt::format("Prefab/Base/{}/{}", folder, info->name), place->Owner());
    } else if (baseItemType == BaseItemType::Punch) {
        const auto* info = tables->GetPunchInfo(baseItemIndex);
        if (!info) {
            eng::Log::Error("BaseObject {}: no punch {}", Owner()->Name(), baseItemIndex);
            return;
        }
        if (eng::SceneObject* made = eng::Instantiate("Prefab/Punch/" + info->punchName, place->Owner())) {
            // The punch prefab's own root offset, turn and size are replaced so that it sits
            // exactly on the stand; the quaternion takes w first, so (1, 0, 0, 0) is no rotation.
            auto* t = made->GetTransform();
            t->SetLocalPosition({0, 0, 0});
            t->SetLocalRotation(glm::quat(1, 0, 0, 0));
            t->SetLocalScale({1, 1, 1});
            // A stand shows the punch; it does not fly or fall.
            for (auto* body : made->GetComponentsInChildren<eng::Rigidbody2D>(true)) body->SetSimulated(false);
            item = made;
        }
    }
    place->Owner()->SetActive(true);
}
