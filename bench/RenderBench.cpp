// Frame cost of a busy stage on the software backend against the same
// scene with no drawing: 200 shapes, a 2,000-point arm and a 20-element UI.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

std::string SceneJson() {
    std::string shapes;
    const char* kinds[] = {"Circle", "RoundedRect", "Capsule", "Polygon"};
    const char* colours[] = {"#E94B5B", "#FFC89A", "#5BBA47", "#6A5ACD", "#FFD23F"};
    for (int i = 0; i < 200; ++i) {
        // Twenty columns by ten rows: x runs from -2.6 to 2.53 and y from -4.5 to 3.6. Shape 47 is
        // column 7 of row 2, at (-0.71, -2.7). The column step of 0.27 is less than either side of
        // the shapes' size, so neighbours overlap.
        const float x = -2.6f + static_cast<float>(i % 20) * 0.27f, y = -4.5f + static_cast<float>(i / 20) * 0.9f;
        // Braces are doubled because fmt::format reads single ones as placeholders. The remainders
        // by 4 and 5 both follow from i % 20, so a column keeps one kind and colour, and the
        // twenty columns cover all twenty pairs.
        shapes += fmt::format(
            R"({{ "name": "S{}", "position": [{}, {}, 0], "rotation": {}, "components": [ {{ "type": "ShapeRenderer",
               "shape": "{}", "size": [0.5, 0.35], "cornerRadius": 0.08, "color": "{}", "outlineWidth": 0.03,
               "points": [[-0.25, -0.2], [0.25, -0.2], [0.1, 0], [0.25, 0.2], [-0.25, 0.2]] }} ] }},)",
            i, x, y, i * 7 % 360, kinds[i % 4], colours[i % 5]);
    }
    std::string ui;
    for (int i = 0; i < 8; ++i)
        ui += fmt::format(R"({{ "name": "Icon{}", "components": [ {{ "type": "RectTransform", "anchorMin": [0, 1],
            "anchorMax": [0, 1], "anchoredPosition": [{}, -120], "sizeDelta": [100, 100] }},
            {{ "type": "Image", "color": "#FFFFFF", "cornerRadius": 20 }} ] }},)",
                          i, 80 + i * 120);
    // Latin and Chinese characters share a label, and the closing number makes each string
    // different.
    for (int i = 0; i < 6; ++i)
        ui += fmt::format(
            R"({{ "name": "Label{}", "components": [ {{ "type": "RectTransform", "anchoredPosition": [0, {}],
            "sizeDelta": [900, 90] }}, {{ "type": "Text", "text": "Gold 1,250  关卡 {}", "fontSize": 56,
            "outlineWidth": 4 }} ] }},)",
            i, 600 - i * 110, i + 1);
    for (int i = 0; i < 6; ++i)
        ui += fmt::format(R"({{ "name": "Button{}", "components": [ {{ "type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "anchoredPosition": [{}, 150], "sizeDelta": [150, 110] }},
            {{ "type": "Image", "color": "#FF8C42", "cornerRadius": 24 }}, {{ "type": "Button" }} ] }},)",
                          i, -450 + i * 180);
    // Each element ends in a comma, and JSON allows none after the last. pop_back needs a
    // non-empty string, so both lists must keep at least one element.
    ui.pop_back();
    shapes.pop_back();
    // The child names are matched again in Stage and BM_RenderPart, so a rename has to be made
    // there too. Arm has no points yet; Stage adds them.
    return fmt::format(R"({{ "name": "Stage", "children": [
        {{ "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [ {{ "type": "Camera", "orthographicSize": 5, "backgroundColor": "#8FD3F4" }} ] }},
        {{ "name": "Arm", "components": [ {{ "type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.2,
           "startColor": "#FF8C42", "endColor": "#FF3C38" }} ] }},
        {{ "name": "Shapes", "children": [ {} ] }}, {{ "name": "UI", "components": [ {{ "type": "RectTransform" }}, {{ "type": "Canvas" }} ],
           "children": [ {} ] }} ] }})",
                       shapes, ui);
}

// Each benchmark builds its own Stage before its timed loop, so none of this setup is measured.
// root and render are plain pointers that Stage never deletes.
struct Stage {
    Stage() {
        eng::EngineConfig cfg;
        cfg.contentDir = std::filesystem::temp_directory_path();
        cfg.headless = true;
        engine = std::make_unique<eng::Engine>(cfg);
        auto t = eng::Template::FromText(SceneJson(), "bench");
        root = eng::Instantiate(*t);
        auto* arm = root->Find("Arm")->GetComponent<eng::LineRenderer>();
        // a goes from 0 to 7.996, so the arm climbs from y = -3.5 to about 3.7 while x swings up
        // to 2.2 either way, nearly four full waves.
        for (int i = 0; i < 2000; ++i) {
            const float a = static_cast<float>(i) * 0.004f;
            arm->AddPosition({std::sin(a * 3) * 2.2f, -3.5f + a * 0.9f, 0});
        }
        render = engine->FindSystem<eng::RenderSystem>();
        // Two untimed frames, so that one-off work of the first frames stays out of the results.
        engine->RunFrames(2);
    }
    std::unique_ptr<eng::Engine> engine;
    eng::SceneObject* root = nullptr;
    eng::RenderSystem* render = nullptr;
};

// The baseline: its time taken from that of BM_FrameWithSoftwareRenderer leaves the cost of
// drawing.
void BM_FrameLogicOnly(benchmark::State& state) {
    Stage s;
    for (auto _ : state) s.engine->Frame(eng::Engine::kHeadlessFrame);
}

void BM_FrameWithSoftwareRenderer(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        s.engine->Frame(eng::Engine::kHeadlessFrame);
        auto img = s.render->RenderOffscreen(540, 960);
        // Keeps the compiler from dropping an image nobody reads. img dies inside the loop, so
        // releasing it is timed as well.
        benchmark::DoNotOptimize(img);
    }
}

// Where the time goes: the same frame with one part of the scene shown.
void BM_RenderPart(benchmark::State& state) {
    Stage s;
    const char* keep = state.range(0) == 0 ? "Shapes" : state.range(0) == 1 ? "Arm" : "UI";
    // The camera stays active in every run, as the picture is drawn through it. The time still
    // includes Frame, not drawing alone.
    for (auto* child : s.root->Children())
        if (child->Name() != keep && child->Name() != "Main Camera") child->SetActive(false);
    state.SetLabel(keep);
    for (auto _ : state) {
        s.engine->Frame(eng::Engine::kHeadlessFrame);
        auto img = s.render->RenderOffscreen(540, 960);
        benchmark::DoNotOptimize(img);
    }
}

}  // namespace

BENCHMARK(BM_RenderPart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLogicOnly)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithSoftwareRenderer)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
