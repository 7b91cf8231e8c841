#include "tools/CardRender.h"

#include "engine/base/Color.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/top/GameComponents.h"

namespace fs = std::filesystem;

namespace {
constexpr int CARD_PIXELS = 256;
}

std::vector<CardJob> CardJobs(const fs::path& contentDir) {
    std::vector<CardJob> jobs;
    SingletonRegistry::ResetAll();
    {
        eng::EngineConfig cfg;
        cfg.contentDir = contentDir;
        cfg.headless = true;
        eng::Engine engine(cfg);
        RegisterGameComponents();
        bool loaded = false;
        TableManager::instance()->LoadGameTable([&] { loaded = true; });
        if (!loaded) {
            eng::Log::Error("The tables under {} did not load", contentDir.string());
            SingletonRegistry::ResetAll();
            return jobs;
        }
        // A character stands from its feet at 0 to a hat at about 2.4; a held punch sits round its mount.
        for (const auto& c : TableManager::instance()->ChInfoList())
            jobs.push_back({"Prefab/Character/" + c.name, contentDir / "Image/Character" / (c.image + ".png"), 0, 1.2f,
                            1.3f, true, c.id});
        for (const auto& p : TableManager::instance()->PunchInfoList())
            jobs.push_back(
                {"Prefab/Punch/" + p.punchName, contentDir / "Image/Punch" / (p.image + ".png"), 0, 0, 0.4f, true});
        engine.ApplicationQuit();
    }
    SingletonRegistry::ResetAll();
    // The clear-reward panel fills this stand-in while a punch reward is on its way: the first fist.
    jobs.push_back({"Prefab/Punch/Punch_01", contentDir / "Image/Punch/Missile_01.png", 0, 0, 0.4f, false});
    return jobs;
}

eng::Bitmap RenderCard(const fs::path& contentDir, const CardJob& job) {
    SingletonRegistry::ResetAll();
    eng::Bitmap big;
    {
        eng::EngineConfig cfg;
        cfg.contentDir = contentDir;
        cfg.headless = true;
        eng::Engine engine(cfg);
        RegisterGameComponents();
        const int sw = eng::Screen::width(), sh = eng::Screen::height();
        // Drawn at twice the size and halved, for smooth edges.
        eng::Screen::SetSize(CARD_PIXELS * 2, CARD_PIXELS * 2);
        if (eng::Instantiate(job.templatePath)) {
            auto* camObj = engine.GetScene().CreateObject("Card Camera");
            camObj->GetTransform()->SetPosition({job.centreX, job.centreY, -10});
            auto* cam = camObj->AddComponent<eng::Camera>();
            cam->orthographicSize = job.halfSize;
            cam->backgroundColor = eng::Color{0, 0, 0, 0};
            engine.Advance(eng::Engine::kHeadlessFrame);
            if (auto* rs = engine.FindSystem<eng::RenderSystem>())
                big = rs->RenderOffscreen(CARD_PIXELS * 2, CARD_PIXELS * 2);
        } else {
            eng::Log::Error("No template {}", job.templatePath);
        }
        eng::Screen::SetSize(sw, sh);
        engine.ApplicationQuit();
    }
    SingletonRegistry::ResetAll();
    return big.Empty() ? big : big.Downsampled2x();
}
