#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/ui/StartScreens.h"
#include "game/ui/UIGroupClearPopup.h"
#include "game/ui/UIInventoryPopup.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIModeFreeUnLockPopup.h"
#include "game/ui/UIModeUnLockPopup.h"
#include "tests/game/data/SavedRecords.h"
#include "tests/game/ui/UITestWorld.h"

// The laid-out screens, read as rectangles: on every screen the command line
// opens and on the result panels and popups, at several window shapes, no two
// visible texts overlap, and no text is cut by the screen's edge or by an
// opaque element drawn over part of it.

using namespace uitest;

namespace {

struct Box {
    glm::vec2 lo, hi;
    float Width() const { return hi.x - lo.x; }
    float Height() const { return hi.y - lo.y; }
};

/// Overlap of two boxes, pixels each way (negative: apart).
glm::vec2 Overlap(const Box& a, const Box& b) {
    return glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo);
}
bool Contains(const Box& outer, const Box& inner, float slack) {
    return inner.lo.x >= outer.lo.x - slack && inner.lo.y >= outer.lo.y - slack && inner.hi.x <= outer.hi.x + slack &&
           inner.hi.y <= outer.hi.y + slack;
}

std::string Where(const eng::Graphic* g, const eng::SceneObject* root) {
    const auto* text = dynamic_cast<const eng::Text*>(g);
    return g->Owner()->PathFrom(root) + (text ? " \"" + text->text + "\"" : std::string());
}

/// A translucent panel over the whole screen: what it covers is the background of a popup.
bool Dims(const eng::UISystem::Drawn& d, const Box& screen) {
    auto* image = dynamic_cast<const eng::Image*>(d.graphic);
    return image && !image->GetSprite() && d.alpha >= 0.3f && d.alpha < 0.85f && Contains({d.lo, d.hi}, screen, 1);
}

/// Texts that stay whole even behind a popup: the lobby's name over every lobby screen.
constexpr const char* kAlwaysWhole[] = {"UI/Canvas/Safe/Lobby/Title"};

/// An element that hides what is under it: a panel or picture drawn nearly opaque.
bool Opaque(const eng::UISystem::Drawn& d) {
    auto* image = dynamic_cast<const eng::Image*>(d.graphic);
    if (!image || d.alpha < 0.85f) return false;
    // A picture with see-through parts (an icon, a star) covers less than its box: only whole panels count.
    return image->GetSprite() == nullptr;
}

struct Layout : ::testing::Test {
    UIWorld w{"ui_layout"};
    std::string shotName;

    /// Lays the screen out at a window size and returns what is wrong with its texts.
    std::vector<std::string> Check(int width, int height) {
        auto* rs = w.E().FindSystem<eng::RenderSystem>();
        auto* ui = w.E().FindSystem<eng::UISystem>();
        if (!rs || !ui) return {"no renderer"};
        std::vector<eng::UISystem::Drawn> drawn;
        // Twice: texts measure their ink when drawn, and a layout may follow a first drawing.
        rs->RenderOffscreen(width, height);
        ui->RecordDrawn(&drawn);
        const eng::Bitmap shot = rs->RenderOffscreen(width, height);
        ui->RecordDrawn(nullptr);
        // RH_LAYOUT_SHOTS=1 keeps each laid-out screen as a picture under the build's test folder.
        if (std::getenv("RH_LAYOUT_SHOTS"))
            shot.SavePng(std::filesystem::path(RH_TEST_TMP) /
                         fmt::format("layout_{}_{}x{}.png", shotName, width, height));
        const Box screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
        const eng::SceneObject* root = eng::Scene::Current()->Find("Game");
        std::vector<std::string> found;
        struct Shown {
            size_t order;
            Box box;
            const eng::UISystem::Drawn* d;
        };
        std::vector<Shown> texts;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const auto& d = drawn[i];
            auto* text = dynamic_cast<const eng::Text*>(d.graphic);
            if (!text || d.alpha < 0.5f || text->text.empty()) continue;
            const Box box{d.lo, d.hi};
            if (box.Width() < 1 || box.Height() < 1) continue;
            // Fully under an opaque panel drawn later: hidden, as a popup hides the screen behind it.
            bool hidden = false;
            for (size_t j = i + 1; j < drawn.size() && !hidden; ++j)
                hidden = Opaque(drawn[j]) && Contains({drawn[j].lo, drawn[j].hi}, box, 0);
            if (hidden) continue;
            // Behind a popup's dim the screen is background: a popup may sit over part of it.
            bool dimmed = false;
            for (size_t j = i + 1; j < drawn.size() && !dimmed; ++j) dimmed = Dims(drawn[j], screen);
            const std::string path = text->Owner()->PathFrom(root);
            const bool whole =
                std::find(std::begin(kAlwaysWhole), std::end(kAlwaysWhole), path) != std::end(kAlwaysWhole);
            if (dimmed && !whole) continue;
            if (!d.clipped && !Contains(screen, box, 1))
                found.push_back(fmt::format("{} is cut by the screen edge", Where(text, root)));
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                if (!Opaque(drawn[j])) continue;
                const glm::vec2 o = Overlap(box, {drawn[j].lo, drawn[j].hi});
                if (o.x > 2 && o.y > 2)
                    found.push_back(
                        fmt::format("{} is cut by {} drawn over it", Where(text, root), Where(drawn[j].graphic, root)));
            }
            texts.push_back({i, box, &d});
        }
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b) {
                const glm::vec2 o = Overlap(texts[a].box, texts[b].box);
                if (o.x > 2 && o.y > 2)
                    found.push_back(fmt::format("{} overlaps {}", Where(texts[a].d->graphic, root),
                                                Where(texts[b].d->graphic, root)));
            }
        return found;
    }

    /// Checks at each shape the picture takes: the reference portrait, the phone's full size, a wide window's
    /// picture (kept at 9:16 between bars, here of a 1280x720 window) and the narrowest (9:18), also small.
    void CheckAllSizes(const std::string& screen) {
        shotName = screen;
        std::replace_if(
            shotName.begin(), shotName.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}, {405, 720}, {540, 1080}, {400, 800}};
        for (auto [width, height] : sizes) {
            const auto found = Check(width, height);
            std::string all;
            for (const auto& f : found) all += "\n  " + f;
            EXPECT_TRUE(found.empty()) << screen << " at " << width << "x" << height << ":" << all;
        }
    }

    void ClearMode1Through(int last) {
        for (int s = 1; s <= last; ++s) UserDataManager::instance()->SaveModeInfo(1, s, 2);
    }
    void Lobby() {
        w.ui->SetLobby();
        w.ui->PlayStageLoadingOpen();
        w.E().Advance(0.6f);
    }
};

}  // namespace

TEST_F(Layout, EveryScreenTheCommandLineOpens) {
    // Far enough that every tab and list is open and the base room can be entered.
    ClearMode1Through(BaseRoomManager::instance()->UnlockLv());
    for (const auto& s : StartScreens::All()) {
        std::vector<std::string> arguments = {""};
        if (!s.argument.empty()) {
            arguments.clear();
            for (const auto& [mode, rows] : TableManager::instance()->ModeInfos())
                arguments.push_back(std::to_string(mode));
        }
        for (const auto& argument : arguments) {
            Lobby();
            ASSERT_TRUE(s.open(argument)) << s.name << " " << argument;
            w.E().Advance(1.0f);
            CheckAllSizes(s.name + (argument.empty() ? "" : ":" + argument));
            if (s.name == "baseroom") BaseRoomManager::instance()->Exit();
            w.E().Advance(1.0f);
        }
    }
}

TEST_F(Layout, TheInventorysPunchPage) {
    Lobby();
    ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Punch));
    w.E().Advance(1.0f);
    CheckAllSizes("inventory punches");
}

TEST_F(Layout, TheResultPanelsAndTheirPopups) {
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"clear with the extra-gold offer",
         [&] {
             w.play->StageResult(true, 2);
             w.E().Advance(9.0f);
         }},
        {"clear with the reward card",
         [&] {
             savedrecords::AdvanceMeterTo(*UserDataManager::instance(), 3);
             w.play->StageResult(true, 2);
             w.E().Advance(4.0f);
         }},
        {"fail",
         [&] {
             w.play->StageResult(false, 0);
             w.E().Advance(2.0f);
         }},
        {"group clear",
         [&] {
             w.play->StageResult(true, 2);
             w.E().Advance(1.0f);
             auto* popup = w.Obj(kPlay + "/GroupClear");
             popup->SetActive(true);
             popup->GetComponent<UIGroupClearPopup>()->Init();
             w.E().Advance(1.0f);
         }},
        {"mode unlock",
         [&] {
             w.play->StageResult(true, 2);
             w.E().Advance(1.0f);
             w.Obj(kPlay + "/ModeUnLock")->SetActive(true);
             w.E().Advance(1.0f);
         }},
        {"free mode unlock",
         [&] {
             w.play->StageResult(true, 2);
             w.E().Advance(1.0f);
             w.Obj(kPlay + "/ModeFreeUnLock")->SetActive(true);
             w.E().Advance(1.0f);
         }},
        {"rate",
         [&] {
             w.play->StageResult(true, 2);
             w.E().Advance(1.0f);
             w.Obj(kPlay + "/RatePopup")->SetActive(true);
             w.E().Advance(1.0f);
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(w.Play(2)) << c.name;
        w.E().Advance(1.0f);
        c.show();
        CheckAllSizes(c.name);
        for (auto* popup : {"GroupClear", "ModeUnLock", "ModeFreeUnLock", "RatePopup", "ClearReward"})
            w.Obj(kPlay + "/" + popup)->SetActive(false);
    }
}

TEST_F(Layout, ThePlayScreenAndItsPause) {
    ASSERT_TRUE(w.Play(2));
    w.E().Advance(1.5f);
    CheckAllSizes("play");
    eng::SceneObject* pause = eng::Instantiate("Prefab/UI/Play/PausePanel", w.Obj(kPlay));
    ASSERT_NE(pause, nullptr);
    pause->SetActive(true);
    w.E().RunFrames(2);
    CheckAllSizes("pause");
}

TEST_F(Layout, TheNoticeOfAnAdvertisementClosedEarly) {
    Lobby();
    auto* notice = w.Obj("AdCanvas/Notice");
    ASSERT_NE(notice, nullptr);
    notice->SetActive(true);
    w.E().RunFrames(2);
    CheckAllSizes("lobby with the notice");
    ASSERT_TRUE(w.Play(2));
    w.play->StageResult(true, 2);
    w.E().Advance(9.0f);
    notice->SetActive(true);
    w.E().RunFrames(2);
    CheckAllSizes("clear with the notice");
}

TEST_F(Layout, TheStageShowsWholeBelowTheTopBar) {
    // The frame stages are made in: 20 units high, 9:16 wide, centred on the origin; posts hang from its top.
    const float halfWidth = 10 * 9.0f / 16, top = 10, frameBottom = -10;
    struct Case {
        int stage;
        float lowest;  ///< the lowest of what the stage is made of: where its players stand, or its pool's floor
        bool skip;     ///< a daily stage never shows (nor lays out) its skip button
    };
    for (const Case c : {Case{2, -3, true}, Case{11, -3, true}, Case{3, -3, false}, Case{16, -6.3f, true}}) {
        auto* skip = w.Obj(kPlay + "/ButtonSkip");
        if (!c.skip) {
            skip->SetActive(false);
            skip->GetComponent<eng::RectTransform>()->anchoredPosition.y = -1500;  // never laid out where it shows
        }
        ASSERT_TRUE(w.Play(c.stage));
        if (!c.skip) w.play->ShowButtonSkipStage(false);
        for (auto [width, height] : {std::pair{540, 960}, {400, 800}, {405, 720}, {1080, 1920}}) {
            eng::Screen::SetSize(width, height);
            w.E().RunFrames(3);
            const auto* camera = eng::Camera::main();
            ASSERT_NE(camera, nullptr);
            float barBottom = static_cast<float>(height);
            for (const char* piece : {"StageCaption", "ButtonReplay", "ButtonSkip", "Missiles"}) {
                if (!w.Shown(kPlay + "/" + piece)) continue;
                glm::vec3 corner[4];
                w.Obj(kPlay + "/" + piece)->GetComponent<eng::RectTransform>()->GetWorldCorners(corner);
                barBottom = std::min(barBottom, corner[0].y);
            }
            const std::string at = fmt::format("stage {} at {}x{}", c.stage, width, height);
            EXPECT_LT(barBottom, height * 0.95f) << at << ": the bar is laid out";
            const glm::vec3 topLeft = camera->WorldToScreenPoint({-halfWidth, top, 0});
            const glm::vec3 topRight = camera->WorldToScreenPoint({halfWidth, top, 0});
            EXPECT_GE(topLeft.x, -0.5f) << at;
            EXPECT_LE(topRight.x, width + 0.5f) << at;
            // The whole frame shows, down to its bottom on the screen's bottom: the floor the characters
            // stand on stays as high as it was drawn, clear above the stick, rather than sliding down under it.
            EXPECT_NEAR(camera->WorldToScreenPoint({0, frameBottom, 0}).y, 0, 0.5f) << at << ": the whole frame shows";
            EXPECT_TRUE(topLeft.x < 0.5f || camera->WorldToScreenPoint({0, top, 0}).y > barBottom - 0.5f)
                << at << ": as big as the bar and the edges allow";
            EXPECT_LE(topLeft.y, barBottom + 0.5f) << at << ": the frame's top is below the bar";
            EXPECT_GE(camera->WorldToScreenPoint({0, c.lowest, 0}).y, -0.5f) << at << ": the lowest content shows";
            EXPECT_LE(camera->WorldToScreenPoint({0, frameBottom, 0}).y, 0.5f) << at << ": nothing under the frame";
        }
        eng::Screen::Reset();
        skip->GetComponent<eng::RectTransform>()->anchoredPosition.y = -110;
        w.E().RunFrames(3);
    }
}
