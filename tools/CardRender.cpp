/*
 * Lists the pictures the game tables call for, renders each template alone, and offers two bitmap
 * helpers for laying the results out. A job from CardJobs goes to RenderCard, which hands back a
 * bitmap and leaves saving it to the caller. Both boot a headless engine of their own and reset
 * the singletons before and after, so one call's game state does not reach the next. Shrink and
 * Paste work on plain bitmaps and need no engine.
 */
#include "tools/CardRender.h"

#include <algorithm>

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
        // The flag is read right after this call, so tables that finished loading later would
        // count as not loaded.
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
        // These frames span -0.4 to 0.4 round the origin; the characters' span -0.1 to 2.5 in
        // height, which is 1.2 either way by 1.3.
        for (const auto& p : TableManager::instance()->PunchInfoList())
            jobs.push_back(
                {"Prefab/Punch/" + p.punchName, contentDir / "Image/Punch" / (p.image + ".png"), 0, 0, 0.4f, true});
        engine.ApplicationQuit();
    }
    // The block above has ended, so the engine is already gone when the singletons are reset.
    SingletonRegistry::ResetAll();
    // The clear-reward panel fills this stand-in while a punch reward is on its way: the first fist.
    jobs.push_back({"Prefab/Punch/Punch_01", contentDir / "Image/Punch/Missile_01.png", 0, 0, 0.4f, false});
    return jobs;
}

eng::Bitmap RenderCard(const fs::path& contentDir, const CardJob& job) {
    SingletonRegistry::ResetAll();
    // Declared outside the block to outlive the engine; it stays empty when the template or the
    // render system is missing.
    eng::Bitmap big;
    {
        eng::EngineConfig cfg;
        cfg.contentDir = contentDir;
        cfg.headless = true;
        eng::Engine engine(cfg);
        RegisterGameComponents();
        // The screen size is static and outlasts this engine, so it is kept here and put back on
        // both branches.
        const int sw = eng::Screen::width(), sh = eng::Screen::height();
        // Drawn at twice the size and halved, for smooth edges.
        eng::Screen::SetSize(CARD_PIXELS * 2, CARD_PIXELS * 2);
        if (eng::Instantiate(job.templatePath)) {
            auto* camObj = engine.GetScene().CreateObject("Card Camera");
            camObj->GetTransform()->SetPosition({job.centreX, job.centreY, -10});
            auto* cam = camObj->AddComponent<eng::Camera>();
            cam->orthographicSize = job.halfSize;
            cam->backgroundColor = eng::Color{0, 0, 0, 0};
            // One frame runs before the drawing, so the card shows the template after a step.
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

/// Box-filtered shrink of src into a w x h picture (aspect kept by the caller).
eng::Bitmap Shrink(const eng::Bitmap& src, int w, int h) {
    eng::Bitmap dst(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Five source columns shrunk to two give columns 0-1 and 2-4. The max keeps each box
            // at least one pixel wide when enlarging, so n is not zero; src itself must not be
            // empty.
            const int x0 = x * src.Width() / w, x1 = std::max(x0 + 1, (x + 1) * src.Width() / w);
            const int y0 = y * src.Height() / h, y1 = std::max(y0 + 1, (y + 1) * src.Height() / h);
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const auto& c = src.At(sx, sy);
                    // Colours are weighted by alpha so clear pixels do not tint the edges: an
                    // opaque red and a clear green pixel average to pure red at alpha 127.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            auto& d = dst.At(x, y);
            d.a = static_cast<uint8_t>(a / n);
            d.r = static_cast<uint8_t>(a ? r / a : 0);
            d.g = static_cast<uint8_t>(a ? g / a : 0);
            d.b = static_cast<uint8_t>(a ? b / a : 0);
        }
    return dst;
}

/// Draws src over dst at (ox, oy), blending by src's alpha.
void Paste(eng::Bitmap& dst, const eng::Bitmap& src, int ox, int oy) {
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const int dx = ox + x, dy = oy + y;
            // Pixels outside dst are skipped, so ox and oy may be negative.
            if (dx < 0 || dy < 0 || dx >= dst.Width() || dy >= dst.Height()) continue;
            const auto& s = src.At(x, y);
            auto& d = dst.At(dx, dy);
            const unsigned sa = s.a, da = 255 - sa;
            d.r = static_cast<uint8_t>((s.r * sa + d.r * da) / 255);
            d.g = static_cast<uint8_t>((s.g * sa + d.g * da) / 255);
            d.b = static_cast<uint8_t>((s.b * sa + d.b * da) / 255);
            // The result is opaque whatever dst held, even under a clear source pixel.
            d.a = 255;
        }
}
