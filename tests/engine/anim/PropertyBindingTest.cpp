/*
 * Checks how a property name from an animation clip becomes a binding that reads and writes a
 * float on a component of a scene object. Both tests build small objects in a test engine and pass
 * names to PropertyBinding::Resolve. The first writes through the binding and looks at the
 * component member itself, and the second expects Resolve to return nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/PropertyBinding.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

namespace {

// The channels the render and UI modules give clips: each name written
// through its binding lands in the member it names, and reads back.
TEST(PropertyBinding, ModuleChannelsWriteTheMembersTheyName) {
    test::TestEngine e("binding_channels");
    auto* ui = e->GetScene().CreateObject("Panel");
    auto* rt = ui->AddComponent<eng::RectTransform>();
    auto* image = ui->AddComponent<eng::Image>();
    auto* group = ui->AddComponent<eng::CanvasGroup>();
    auto* sprite = e->GetScene().CreateObject("Sprite")->AddComponent<eng::SpriteRenderer>();
    auto* shape = e->GetScene().CreateObject("Shape")->AddComponent<eng::ShapeRenderer>();

    struct Case {
        eng::SceneObject* target;
        std::string property;
        std::function<float()> member;
    };
    // The panel carries both an Image and a CanvasGroup, so plain "alpha" must land in the image's
    // color.a while the group is reached only by its "canvasGroup." prefix.
    const Case cases[] = {
        {ui, "anchoredPosition.y", [&] { return rt->anchoredPosition.y; }},
        {ui, "sizeDelta.x", [&] { return rt->sizeDelta.x; }},
        {ui, "color.g", [&] { return image->color.g; }},
        {ui, "alpha", [&] { return image->color.a; }},
        {ui, "fillAmount", [&] { return image->fillAmount; }},
        {ui, "canvasGroup.alpha", [&] { return group->alpha; }},
        {sprite->Owner(), "color.b", [&] { return sprite->color.b; }},
        {sprite->Owner(), "alpha", [&] { return sprite->color.a; }},
        {shape->Owner(), "color.r", [&] { return shape->color.r; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        auto binding = eng::PropertyBinding::Resolve(c.target, c.property);
        ASSERT_TRUE(binding);
        EXPECT_TRUE(binding->Valid());
        binding->Set(0.25f);
        // The member is read directly before Get is asked, so a Set and Get that agree on the
        // wrong place still fail here.
        EXPECT_FLOAT_EQ(c.member(), 0.25f);
        EXPECT_FLOAT_EQ(binding->Get(), 0.25f);
    }
}

TEST(PropertyBinding, NamesWithoutAnAnsweringComponentOrAxisAreRefused) {
    test::TestEngine e("binding_refused");
    auto* ui = e->GetScene().CreateObject("Panel");
    ui->AddComponent<eng::RectTransform>();
    ui->AddComponent<eng::Image>();
    auto* sprite = e->GetScene().CreateObject("Sprite")->AddComponent<eng::SpriteRenderer>();
    // No CanvasGroup was added to this panel, so a name that resolves in the test above is refused
    // here. "sizeDelta" and "color" lack an axis, and z and q are not axes of their values.
    for (const char* property : {"anchoredPosition.z", "sizeDelta", "color", "color.q", "canvasGroup.alpha", "glow"}) {
        SCOPED_TRACE(property);
        EXPECT_FALSE(eng::PropertyBinding::Resolve(ui, property));
    }
    // These names are valid on a panel, but this object has only a SpriteRenderer to answer them.
    for (const char* property : {"fillAmount", "anchoredPosition.x", "canvasGroup.alpha"}) {
        SCOPED_TRACE(property);
        EXPECT_FALSE(eng::PropertyBinding::Resolve(sprite->Owner(), property));
    }
}

}  // namespace
