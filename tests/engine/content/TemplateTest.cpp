/*
 * Tests how JSON templates turn into scene objects with components, references and nested
 * templates. The fixture registers two test components, writes a few prefab files and starts an
 * engine on that folder; FromText then parses a text and instantiates it. Component fields are
 * reached through Describe, which pairs each JSON key with a member. The tests cover every field
 * kind, overrides in nested templates, error messages for bad content, the resource cache, and
 * paths that try to leave the content folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

enum class Mood { None, Happy, Grumpy };
// A name's place in this list is its value in Mood, so the two must keep the same order. "Grumpy"
// at index 2 gives Mood::Grumpy.
constexpr const char* const kMoodNames[] = {"None", "Happy", "Grumpy"};
// The parameter has no name because only its type matters: it picks the name list that belongs to
// Mood.
std::span<const char* const> EnumNameList(Mood) {
    return kMoodNames;
}

// A plain struct, not a component, used as a list element. A key left out keeps the default given
// here.
struct Wave {
    float delay = 0;
    int count = 1;
    void Describe(Fields& f) {
        f("delay", delay);
        f("count", count);
    }
};

/// Holds one field of every kind content can set.
class Holder : public Component {
    RH_COMPONENT(Holder)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec2 offset{0};
    glm::vec3 scale3{0};
    Color tint;
    AnimationCurve curve;
    Mood mood = Mood::None;
    Ref<SceneObject> target;
    Ref<Transform> arm;
    Ref<Holder> buddy;
    std::vector<int> numbers;
    std::vector<Ref<SceneObject>> group;
    std::vector<Wave> waves;
    Asset<Template> spawn;
    // Written by Awake and left out of Describe, so content cannot set it.
    bool awakeSawTarget = false;

    // The strings are the keys content uses. A key that isn't listed here is reported as an
    // unknown field.
    void Describe(Fields& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("scale3", scale3);
        f("tint", tint);
        f("curve", curve);
        f("mood", mood);
        f("target", target);
        f("arm", arm);
        f("buddy", buddy);
        f("numbers", numbers);
        f("group", group);
        f("waves", waves);
        f("spawn", spawn);
    }
    // Remembers whether target was already set at this moment, since a look after Instantiate
    // could not tell the order.
    void Awake() override { awakeSawTarget = static_cast<bool>(target); }
};

// Has no fields; the tests only ask whether it is present on an object.
class Marker : public Component {
    RH_COMPONENT(Marker)
};

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

struct TemplateFixture : ::testing::Test {
    std::filesystem::path content = test::TempDir("template-content");
    std::unique_ptr<test::TestEngine> te;

    // Runs before each test, so the components are registered again each time. The files are
    // written before the engine starts on their folder.
    void SetUp() override {
        ComponentRegistry::Register<Holder>();
        ComponentRegistry::Register<Marker>();
        // The target "Body" is a path from the object that holds the component, so every instance
        // must find its own Body.
        Write(content / "Prefab/Enemy.json", R"({
          "name": "Enemy", "tag": "Enemy",
          "components": [ { "type": "Holder", "speed": 1.5, "label": "enemy", "target": "Body" } ],
          "children": [ { "name": "Body", "position": [0, 1],
                          "children": [ { "name": "Arm", "rotation": 30 } ] } ]
        })");
        // Builds on Prefab/Enemy and gives only the count; speed, label and target have to come
        // from the inner template.
        Write(content / "Prefab/ToughEnemy.json", R"({ "template": "Prefab/Enemy", "name": "Tough",
          "components": [ { "type": "Holder", "count": 9 } ] })");
        // Includes itself once per level, a single chain without end.
        Write(content / "Prefab/Loop.json", R"({ "name": "Loop", "children": [ { "template": "Prefab/Loop" } ] })");
        // Includes itself twice per level, so the branches double each time: ten levels down there
        // would be 1024. Stopping at a depth is not enough here if every branch reports its own
        // error.
        Write(content / "Prefab/Twice.json",
              R"({ "name": "Twice", "children": [ { "template": "Prefab/Twice" }, { "template": "Prefab/Twice" } ] })");
        te = std::make_unique<test::TestEngine>("template", content);
    }

    // Returns null if the text cannot be parsed. The name "test.json" is what error messages show
    // as the file.
    SceneObject* FromText(const std::string& json) {
        auto t = Template::FromText(json, "test.json");
        return t ? Instantiate(*t) : nullptr;
    }
};

}  // namespace

TEST_F(TemplateFixture, LoadsEveryKindOfField) {
    LogCapture log;
    // Gives every field of Holder a value other than its default, so a field that is silently
    // skipped shows up below.
    auto* root = FromText(R"({
      "name": "Root", "layer": 4, "position": [1, 2, 3], "rotation": 90, "scale": 2,
      "components": [ { "type": "Holder", "flag": true, "count": 7, "speed": 2.5, "label": "hi",
        "offset": [1, 2], "scale3": {"x": 1, "y": 2, "z": 3}, "tint": "#FF000080",
        "curve": [[0, 0], [1, 10]], "mood": "Grumpy", "target": "A/B", "arm": "A", "buddy": "A/B",
        "numbers": [1, 2, 3], "group": ["A", "A/B", "."], "waves": [ {"delay": 0.5, "count": 3}, {"count": 2} ],
        "spawn": "Prefab/Enemy" } ],
      "children": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Holder" } ] } ] } ]
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Joined();
    auto* h = root->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->offset, glm::vec2(1, 2));
    EXPECT_EQ(h->scale3, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(h->tint.r, 1);
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    // Halfway between the keys (0, 0) and (1, 10).
    EXPECT_FLOAT_EQ(h->curve.Evaluate(0.5f), 5);
    EXPECT_EQ(h->mood, Mood::Grumpy);
    EXPECT_EQ(h->target.get(), root->Find("A/B"));
    EXPECT_EQ(h->arm.get(), root->Find("A")->GetTransform());
    // The content names only an object; the field's type decides that its Holder component is
    // meant.
    EXPECT_EQ(h->buddy.get(), root->Find("A/B")->GetComponent<Holder>());
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(h->group.size(), 3u);
    // "." is the object that holds the component.
    EXPECT_EQ(h->group[2].get(), root);
    ASSERT_EQ(h->waves.size(), 2u);
    EXPECT_FLOAT_EQ(h->waves[0].delay, 0.5f);
    // The second wave gives only a count, so it also covers an element with a missing key.
    EXPECT_EQ(h->waves[1].count, 2);
    ASSERT_TRUE(h->spawn);
    EXPECT_EQ(h->spawn->ResourcePath(), "Prefab/Enemy");
    EXPECT_TRUE(h->awakeSawTarget) << "references are set before anything awakes";
    EXPECT_EQ(root->Layer(), 4);
    EXPECT_EQ(root->GetTransform()->Position(), glm::vec3(1, 2, 3));
    // A single number for the rotation turns about z.
    EXPECT_NEAR(root->GetTransform()->EulerAngles().z, 90, 1e-3);
    // A single number for the scale applies to all three axes.
    EXPECT_EQ(root->GetTransform()->LocalScale(), glm::vec3(2));
}

TEST_F(TemplateFixture, EnumsAcceptNumbersToo) {
    // 1 is the index of "Happy" in the name list.
    auto* root = FromText(R"({ "components": [ { "type": "Holder", "mood": 1 } ] })");
    EXPECT_EQ(root->GetComponent<Holder>()->mood, Mood::Happy);
}

TEST_F(TemplateFixture, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    LogCapture log;
    // The first Enemy changes a component it already has, adds a Marker, reaches into a grandchild
    // through "overrides" and gains a child. The second changes only its name and shows what an
    // untouched instance looks like.
    auto* root = FromText(R"({
      "name": "Stage",
      "children": [
        { "template": "Prefab/Enemy", "name": "Enemy_1", "position": [5, 0],
          "components": [ { "type": "Holder", "speed": 3 }, { "type": "Marker" } ],
          "overrides": { "Body/Arm": { "active": false, "components": [ { "type": "Marker" } ] } },
          "children": [ { "name": "Extra" } ] },
        { "template": "Prefab/Enemy", "name": "Enemy_2" }
      ],
      "components": [ { "type": "Holder", "target": "Enemy_2/Body" } ]
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Joined();
    auto* e1 = root->Find("Enemy_1");
    ASSERT_NE(e1, nullptr);
    auto* h1 = e1->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(h1->speed, 3);
    EXPECT_EQ(h1->label, "enemy");                  // kept from the template
    EXPECT_EQ(h1->target.get(), e1->Find("Body"));  // resolved inside its own template
    EXPECT_EQ(e1->Tag(), "Enemy");
    EXPECT_EQ(e1->GetTransform()->Position().x, 5);
    EXPECT_NE(e1->GetComponent<Marker>(), nullptr);
    // The override path starts at the nested template's root, and Find still reaches the object
    // although it is inactive.
    EXPECT_FALSE(e1->Find("Body/Arm")->ActiveSelf());
    EXPECT_NE(e1->Find("Body/Arm")->GetComponent<Marker>(), nullptr);
    EXPECT_NE(e1->Find("Extra"), nullptr);
    // The speed of 3 set on Enemy_1 must not leak into the shared template or its other instances.
    EXPECT_EQ(root->Find("Enemy_2")->GetComponent<Holder>()->speed, 1.5f);
    // The outer template may point into a nested one, which works only if references are resolved
    // after the children exist.
    EXPECT_EQ(root->GetComponent<Holder>()->target.get(), root->Find("Enemy_2/Body"));
}

TEST_F(TemplateFixture, ATemplateOfATemplateKeepsTheInnerReferences) {
    LogCapture log;
    // Goes through two templates: E comes from ToughEnemy, which comes from Enemy.
    auto* root = FromText(R"({ "children": [ { "template": "Prefab/ToughEnemy", "name": "E" } ] })");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Joined();
    auto* e = root->Find("E");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetComponent<Holder>()->count, 9);
    // The path "Body" was written in the innermost file and must still lead to the Body below E,
    // not to one looked up from the outer root.
    EXPECT_EQ(e->GetComponent<Holder>()->target.get(), e->Find("Body"));
}

TEST_F(TemplateFixture, BadContentIsLoggedWithFileAndFieldAndTheRestLoads) {
    // Each text has one fault next to a Holder with a count of 2, so the same check can prove that
    // the sound part was loaded. The large numbers are valid JSON: 1e300 and 1e308 fit a double
    // but no float, and 1e12 is more than an int holds.
    struct Case {
        const char* what;
        const char* json;
        const char* expected;  ///< in the one error line
    } cases[] = {
        {"unknown component", R"({"components": [{"type": "Nope"}, {"type": "Holder", "count": 2}]})",
         "unknown component \"Nope\""},
        {"unknown field", R"({"components": [{"type": "Holder", "spede": 1, "count": 2}]})",
         "Holder: unknown field \"spede\""},
        {"wrong type", R"({"components": [{"type": "Holder", "speed": "fast", "count": 2}]})",
         "Holder.speed: expected a number"},
        {"number no float can hold", R"({"components": [{"type": "Holder", "speed": 1e300, "count": 2}]})",
         "Holder.speed: expected a number"},
        {"whole number no int can hold", R"({"components": [{"type": "Holder", "count": 2, "numbers": [1e12]}]})",
         "Holder.numbers[0]: expected a whole number"},
        {"position no float can hold", R"({"position": [1e308, 0], "components": [{"type": "Holder", "count": 2}]})",
         "\"position\" must be"},
        {"fraction for a whole number", R"({"components": [{"type": "Holder", "flag": 1, "count": 2}]})",
         "Holder.flag: expected true or false"},
        {"missing reference", R"({"components": [{"type": "Holder", "target": "Nowhere", "count": 2}]})",
         "reference 'Nowhere' not found"},
        {"reference without the component",
         R"({"components": [{"type": "Holder", "buddy": "A", "count": 2}], "children": [{"name": "A"}]})",
         "'A' has no component"},
        {"missing asset", R"({"components": [{"type": "Holder", "spawn": "Prefab/Missing", "count": 2}]})",
         "asset 'Prefab/Missing'"},
        {"missing template",
         R"({"components": [{"type": "Holder", "count": 2}], "children": [{"template": "Prefab/Gone"}]})",
         "template 'Prefab/Gone' not found"},
        {"unknown enum name", R"({"components": [{"type": "Holder", "mood": "Sleepy", "count": 2}]})",
         "Holder.mood: expected one of the value names"},
        {"enum out of range", R"({"components": [{"type": "Holder", "mood": 9, "count": 2}]})",
         "Holder.mood: expected a value from 0 to 2"},
        {"bad list element", R"({"components": [{"type": "Holder", "numbers": [1, "x"], "count": 2}]})",
         "Holder.numbers[1]: expected a whole number"},
        {"unknown node key", R"({"colour": 1, "components": [{"type": "Holder", "count": 2}]})",
         "unknown key \"colour\""},
        {"template that includes itself",
         R"({"components": [{"type": "Holder", "count": 2}], "children": [{"template": "Prefab/Loop"}]})",
         "nests too deep"},
        {"template that includes itself twice",
         R"({"components": [{"type": "Holder", "count": 2}], "children": [{"template": "Prefab/Twice"}]})",
         "nests too deep"},
        {"path leaving the content",
         R"({"components": [{"type": "Holder", "count": 2}], "children": [{"template": "../outside"}]})",
         "leaves the content folder"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto* root = FromText(c.json);
        // Even a missing or endless child template costs only that child, never the root.
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_GE(log.Count(LogLevel::Error, c.expected), 1) << c.what << "\n" << log.Joined();
        // This limit matters most for Prefab/Twice, where a line from each branch would run far
        // past three.
        EXPECT_LE(log.Count(LogLevel::Error), 3) << c.what << ": one line for one fault";
        // The fault may lie in a nested prefab and not in the text itself, so either name will do.
        EXPECT_TRUE(log.Contains("test.json") || log.Contains("Prefab/")) << c.what << ": names the file\n"
                                                                          << log.Joined();
        auto* h = root->GetComponent<Holder>();
        ASSERT_NE(h, nullptr) << c.what;
        EXPECT_EQ(h->count, 2) << c.what << ": the rest of the component loads";
        (*te)->GetScene().DestroyImmediate(root);
    }
}

TEST_F(TemplateFixture, ResourcesAreCachedUntilNothingHoldsThem) {
    auto& res = (*te)->GetResources();
    auto a = res.Load<Template>("Prefab/Enemy");
    auto b = res.Load<Template>("Prefab/Enemy");
    // Both loads must give the same object, not two equal ones.
    EXPECT_EQ(a.get(), b.get());
    a.reset();
    EXPECT_EQ(res.UnloadUnusedAssets(), 0u);  // b still holds it
    b.reset();
    // With the last holder gone the template is dropped, and the call returns how many were freed.
    EXPECT_EQ(res.UnloadUnusedAssets(), 1u);
    EXPECT_EQ(res.CachedCount(), 0u);
}

TEST_F(TemplateFixture, PathsThatLeaveTheContentAreRefused) {
    std::filesystem::create_directories(content / "Prefab");
    // A real file outside the content, so the path through the link fails because it is refused
    // and not because nothing is there.
    const auto outside = test::TempDir("template-outside");
    Write(outside / "secret.json", "{}");
    std::filesystem::create_symlink(outside, content / "Prefab/link");
    LogCapture log;
    // Climbing out directly, an absolute path, climbing out from inside a folder, backslashes as
    // separators, and a linked folder whose path looks harmless as text.
    for (const char* p : {"../secret", "/etc/passwd", "Prefab/../../x", "Prefab\\..\\x", "Prefab/link/secret"})
        EXPECT_EQ((*te)->GetResources().Load<Template>(p), nullptr) << p;
    EXPECT_EQ(log.Count(LogLevel::Error, "refused path"), 5) << log.Joined();
    // Settings files are read through the same door.
    std::filesystem::create_symlink(outside / "secret.json", content / "Prefab/settings.json");
    // Here the file itself is the link, not a folder on the way to it.
    EXPECT_FALSE((*te)->GetResources().ReadText("Prefab/settings.json").has_value());
    EXPECT_FALSE((*te)->GetResources().ReadText("../secret.json").has_value());
    // The five refusals from above plus these two.
    EXPECT_EQ(log.Count(LogLevel::Error, "refused path"), 7) << log.Joined();
}
