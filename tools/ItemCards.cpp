// Renders the inventory's card pictures from the character and punch
// templates, so every card shows exactly what plays; optionally also a
// contact sheet of all cards and of every character standing on stage 1.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/top/GameComponents.h"
#include "tools/CardRender.h"
#include "tools/StageCheck.h"

namespace fs = std::filesystem;

namespace {

/// Stage 1 as a player sees it with character id equipped, a second after play opens.
eng::Bitmap RenderOnStage(const fs::path& contentDir, int chId) {
    // Each character id gets its own data folder, so id 3 plays from rh_cards_3 and its equipped
    // item does not carry over into another character's shot.
    const fs::path data = fs::temp_directory_path() / ("rh_cards_" + std::to_string(chId));
    // Stays empty when the stage does not open or the engine has no render system; the caller
    // tests for that.
    eng::Bitmap shot;
    {
        // The inner block ends the session before its data folder is deleted below.
        StageSession session(contentDir, data);
        // The hook has to be in place before Open, the call that brings the stage up; it captures
        // the id by value.
        session.beforeStage = [chId] { UserDataManager::instance()->EquipItem(ItemType::Ch, chId); };
        if (session.Open(1, 1)) {
            session.Wait(1.0f);
            // Twice the sheet's 270x480 cell in both directions, so the later shrink keeps the
            // proportions.
            if (auto* rs = session.GetEngine().FindSystem<eng::RenderSystem>()) shot = rs->RenderOffscreen(540, 960);
        } else {
            eng::Log::Error("Stage 1 with character {}: {}", chId, session.problem);
        }
    }
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // cost the shot.
    std::error_code ec;
    fs::remove_all(data, ec);
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Render the inventory card pictures from the templates"};
    std::string contentDir = RH_CONTENT_DIR, sheet;
    bool noCards = false;
    app.add_option("--content-dir", contentDir, "Content folder")->check(CLI::ExistingDirectory);
    app.add_option("--sheet", sheet, "Also write a contact sheet of every card and every character on stage 1");
    app.add_flag("--no-cards", noCards, "Leave the card pictures as they are (with --sheet)");
    CLI11_PARSE(app, argc, argv);

    const fs::path root(contentDir);
    const std::vector<CardJob> cards = CardJobs(root);
    if (cards.empty()) return 1;
    std::vector<int> chars;
    // Keeps the order of the cards, which becomes the order of the stage shots. Cards left off the
    // sheet count here too.
    for (const auto& card : cards)
        if (card.chId > 0) chars.push_back(card.chId);

    std::vector<eng::Bitmap> pictures;
    for (const auto& card : cards) {
        eng::Bitmap pic;
        if (noCards) {
            // A picture that does not load stays empty but is still added below, so the cards
            // after it keep their places on the sheet.
            if (auto loaded = eng::Bitmap::LoadPng(card.out)) pic = *loaded;
        } else {
            pic = RenderCard(root, card);
            // The result is not looked at, because a folder that could not be made shows up as a
            // failed save just below.
            std::error_code ec;
            fs::create_directories(card.out.parent_path(), ec);
            // The first failure ends the run: cards already written stay, and no sheet is made.
            if (pic.Empty() || !pic.SavePng(card.out)) {
                eng::Log::Error("Could not write {}", card.out.string());
                return 1;
            }
            eng::Log::Info("Wrote {}", card.out.string());
        }
        if (card.onSheet) pictures.push_back(std::move(pic));
    }
    if (sheet.empty()) return 0;

    // Cards in two rows of seven on cell-coloured tiles, then the eight stage shots in two rows of four.
    constexpr int TILE = 150, GAP = 10, SHOT_W = 270, SHOT_H = 480;
    // Four shots need 4 * 270 + 5 * 10 = 1130 pixels, exactly what seven tiles need: 7 * 150 + 8 *
    // 10. Changing one size without the others breaks this fit.
    const int width = 4 * SHOT_W + 5 * GAP;
    // Rounds up to whole rows: 14 pictures give 20 / 7 = 2 rows, 15 give 3.
    const int cardRows = (static_cast<int>(pictures.size()) + 6) / 7;
    const int shotRows = (static_cast<int>(chars.size()) + 3) / 4;
    // Each row brings the gap beneath it, and the leading GAP is the top margin. Two card rows and
    // two shot rows make 10 + 320 + 980 = 1310.
    const int height = GAP + cardRows * (TILE + GAP) + shotRows * (SHOT_H + GAP);
    eng::Bitmap out(width, height, {245, 240, 230, 255});
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int col = static_cast<int>(i % 7), row = static_cast<int>(i / 7);
        const int x = GAP + col * (TILE + GAP), y = GAP + row * (TILE + GAP);
        // The tile is drawn even for an empty picture, so a missing card shows as a bare tile.
        Paste(out, eng::Bitmap(TILE, TILE, {255, 214, 102, 255}), x, y);
        if (!pictures[i].Empty()) Paste(out, Shrink(pictures[i], TILE, TILE), x, y);
    }
    const int shotTop = GAP + cardRows * (TILE + GAP);
    for (size_t i = 0; i < chars.size(); ++i) {
        eng::Bitmap shot = RenderOnStage(root, chars[i]);
        // The cell follows from i, so a failed shot leaves its place blank and the others do not
        // move up.
        if (shot.Empty()) continue;
        const int col = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        Paste(out, Shrink(shot, SHOT_W, SHOT_H), GAP + col * (SHOT_W + GAP), shotTop + row * (SHOT_H + GAP));
    }
    if (!out.SavePng(sheet)) {
        eng::Log::Error("Could not write {}", sheet);
        return 1;
    }
    eng::Log::Info("Wrote {}", sheet);
    return 0;
}
