#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;

namespace {

// A pointer reaches a button only through a graphic that takes raycasts on it or
// below it; a label-only button ("Later", "No thanks") is otherwise dead to taps
// and to the keyboard's frame alike.
bool TakesRaycasts(const eng::Button& button) {
    for (auto* g : button.Owner()->GetComponentsInChildren<eng::Graphic>(true))
        if (g->raycastTarget) return true;
    return false;
}

}  // namespace

TEST(ShippedButtons, EveryButtonOfEveryScreenCanBePressed) {
    UIWorld w("ui_buttons");
    const std::filesystem::path dir = std::filesystem::path(RH_CONTENT_DIR) / "Prefab" / "UI";
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = std::filesystem::relative(entry.path(), RH_CONTENT_DIR).replace_extension().generic_string();
        eng::SceneObject* o = eng::Instantiate(path);
        ASSERT_NE(o, nullptr) << path;
        ++templates;
        for (auto* b : o->GetComponentsInChildren<eng::Button>(true))
            EXPECT_TRUE(TakesRaycasts(*b)) << path << ": " << b->Owner()->PathFrom(o);
    }
    EXPECT_GT(templates, 0);
}
