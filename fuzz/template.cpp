// The template loader: a template's JSON built into the scene with the
// runtime's components (physics, rendering, animation, interface), then a few
// frames run so bodies, shapes and drawings made from its values are used.
// "template" nodes may pull in the game's own content.
#include "engine/content/Template.h"

#include <memory>

#include "engine/base/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Engine* engine = [] {
        fuzz::QuietLog();
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.headless = true;
        return new eng::Engine(cfg);
    }();
    auto t = eng::Template::FromText(fuzz::Text(data, size), "Prefab/Fuzz.json");
    if (!t) return 0;
    // Its own components may destroy it during the frames.
    eng::Ref<eng::SceneObject> root = eng::Instantiate(*t);
    engine->RunFrames(3);
    if (root) engine->GetScene().DestroyImmediate(root.get());
    engine->RunFrames(1);
    return 0;
}
