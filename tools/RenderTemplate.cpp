// Renders one content template offscreen to a PNG, so content authors can
// look at a prefab (a character, an effect, a popup) without playing.
#include <CLI/CLI.hpp>
#include <string>

#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/top/GameComponents.h"

// Exits 0 once the PNG is written, 1 when the template is not found or the picture cannot be
// rendered or saved, and 2 when the size does not parse. Errors in the options themselves return
// through CLI11's macro.
int main(int argc, char** argv) {
    CLI::App app{"Render a content template to a PNG"};
    std::string contentDir = RH_CONTENT_DIR, templatePath, out = "template.png", size = "540x960";
    float seconds = 0, cameraSize = 5;
    std::string background = "#8FD3F4";
    app.add_option("template", templatePath, "Resource path, e.g. Prefab/Character/Player_01")->required();
    app.add_option("--content-dir", contentDir, "Content folder")->check(CLI::ExistingDirectory);
    app.add_option("-o,--out", out, "PNG to write");
    app.add_option("--size", size, "Picture size WxH");
    app.add_option("--seconds", seconds, "Game seconds to run first (animations, particles)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--camera-size", cameraSize, "Orthographic size of the camera added when the template has none");
    app.add_option("--background", background, "Background colour of that camera, #RRGGBB");
    CLI11_PARSE(app, argc, argv);

    int w = 540, h = 960;
    if (!eng::ParseSize(size, w, h)) {
        eng::Log::Error("--size wants WxH");
        return 2;
    }
    eng::EngineConfig cfg;
    cfg.contentDir = contentDir;
    cfg.headless = true;
    eng::Engine engine(cfg);
    RegisterGameComponents();  // game templates name the game's components too
    // Set before the template is instantiated, so whatever reads the screen size while being built
    // gets the picture's size.
    eng::Screen::SetSize(w, h);
    eng::SceneObject* obj = eng::Instantiate(templatePath);
    if (!obj) {
        eng::Log::Error("No template {} under {}", templatePath, contentDir);
        return 1;
    }
    // A template that brings its own camera is shown through it, and then --camera-size and
    // --background have no effect.
    if (eng::Camera::AllCameras().empty()) {
        auto* camObj = engine.GetScene().CreateObject("Preview Camera");
        camObj->GetTransform()->SetPosition({0, 0, -10});
        auto* cam = camObj->AddComponent<eng::Camera>();
        cam->orthographicSize = cameraSize;
        // A colour that does not parse is passed over, and the camera keeps its default
        // background.
        if (auto c = eng::Color::FromHex(background)) cam->backgroundColor = *c;
    }
    // Even with --seconds 0 the engine advances by one headless frame, so the new objects have
    // been through an update before the picture is taken.
    engine.Advance(seconds > 0 ? seconds : eng::Engine::kHeadlessFrame);
    auto* rs = engine.FindSystem<eng::RenderSystem>();
    // Rendered at the same w and h the screen was given. A missing render system counts as a
    // failure, just like a failed save.
    const bool ok = rs && rs->RenderOffscreen(w, h).SavePng(out);
    if (ok) eng::Log::Info("Wrote {}", out);
    return ok ? 0 : 1;
}
