/*
 * Instantiates a template on request, from code or through the "Spawn" handler, which ignores its
 * argument. Spawn returns null when the path is empty or the instance cannot be made.
 */
#include "engine/terrain/DestructibleSpawner.h"

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

void DestructibleSpawner::Describe(Fields& f) {
    f("template", templatePath);
    f("offset", offset);
    f("keepRotation", keepRotation);
    f.Handler("Spawn", [this](int) { Spawn(); });
}

SceneObject* DestructibleSpawner::Spawn() {
    if (templatePath.empty()) {
        Log::Warning("{}: DestructibleSpawner has no template", Owner()->Name());
        return nullptr;
    }
    SceneObject* o = Instantiate(templatePath);
    if (!o) return nullptr;
    const Transform* t = GetTransform();
    // The offset passes through this object's transform, so it turns and scales with the object.
    o->GetTransform()->SetPosition(t->TransformPoint(glm::vec3(offset, 0)));
    if (keepRotation) o->GetTransform()->SetRotation(t->Rotation());
    return o;
}

}  // namespace eng
