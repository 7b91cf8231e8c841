#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/base/SingletonRegistry.h"

/// What the two manager bases share: the registration that keeps the first
/// object of a type and destroys any later one, and the cached placement.
class ManagerBase : public eng::Component {
public:
    int InstanceID = 0;

protected:
    /// Registers this object when none is; destroys this object's scene object
    /// when another is. True when this object is the registered one.
    template <class T>
    bool RegisterAs(eng::Ref<T>& instance, bool& canCreate) {
        static bool resetAdded = false;
        if (!resetAdded) {
            resetAdded = true;
            SingletonRegistry::Add([&instance, &canCreate] {
                instance = nullptr;
                canCreate = true;
            });
        }
        T* self = static_cast<T*>(this);
        if (!instance) {
            cachedTransform = GetTransform();
            cachedObject = Owner();
            InstanceID = Owner()->GetInstanceID();
            instance = self;
            return true;
        }
        if (instance.get() != self)
            if (auto* scene = Owner()->GetScene()) scene->DestroyImmediate(Owner());
        return false;
    }

    eng::Transform* cachedTransform = nullptr;
    eng::SceneObject* cachedObject = nullptr;
};
