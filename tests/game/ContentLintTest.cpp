#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Handlers.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyGenerator.h"
#include "game/data/TableManager.h"
#include "tests/game/ui/UITestWorld.h"

// One pass over everything the game can load: every template under Prefab/,
// every picture, clip and material, and every resource a table names. A
// finding is a warning or error logged while loading, a text the fonts cannot
// draw, or a button bound to nothing that answers.

namespace fs = std::filesystem;

namespace {

/// Findings that are meant, with the reason. Keep it short.
struct Allowed {
    const char* where;  ///< resource path
    const char* text;   ///< part of the finding
};
constexpr Allowed kAllowed[] = {
    // The bar reaches for the drill popup beside it, which exists where the UI root places the bar.
    {"Prefab/UI/Play/ItemBar", "reference '../../ItemPopup' not found"},
    // The greyed rate button before a star is picked: pressing it is meant to do nothing.
    {"Scene/Game", "RatePopup/Card/Rate/RateOff: button does nothing"},
};
/// Templates the game's scene places once; they are checked where it placed them.
constexpr const char* kPlacedByTheScene[] = {"Prefab/UI/UIRoot"};

bool IsAllowed(const std::string& where, const std::string& finding) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) {
        return where.find(a.where) != std::string::npos && finding.find(a.text) != std::string::npos;
    });
}

/// Resource paths (no extension) of the files under a content folder.
std::vector<std::string> ContentFiles(const std::string& folder, std::initializer_list<const char*> extensions) {
    std::vector<std::string> out;
    const fs::path root(RH_CONTENT_DIR);
    if (!fs::exists(root / folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

struct Lint {
    std::vector<std::string> findings;
    void Add(const std::string& where, const std::string& what) {
        if (!IsAllowed(where, what)) findings.push_back(where + ": " + what);
    }
    void AddLog(const std::string& where, const eng::LogCapture& log) {
        for (const auto& line : log.Lines())
            if (line.level != eng::LogLevel::Info) Add(where, line.text);
    }
    std::string Report() const {
        std::string all;
        for (const auto& f : findings) all += "\n  " + f;
        return all;
    }
};

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += fmt::format(" U+{:04X}", static_cast<unsigned>(c));
    return out;
}

/// Whether a binding reaches a component that answers its handler.
bool Answers(const eng::HandlerBinding& b) {
    auto* target = b.target.get();
    if (!target || b.method.empty()) return false;
    for (auto* c : target->GetComponents<eng::Component>())
        if ((b.component.empty() || b.component == c->TypeName()) && eng::HasHandler(*c, b.method)) return true;
    return false;
}

/// live: placed by the running game, whose code has added its listeners by now.
void CheckPlaced(Lint& lint, const std::string& where, eng::SceneObject* placed, bool live = false) {
    for (auto* text : placed->GetComponentsInChildren<eng::Text>(true)) {
        const std::u32string missing = text->UsedFont()->Missing(text->text);
        if (!missing.empty())
            lint.Add(where, fmt::format("{}: the fonts cannot draw{}", text->Owner()->PathFrom(placed), Utf8(missing)));
    }
    for (auto* button : placed->GetComponentsInChildren<eng::Button>(true)) {
        const std::string at = button->Owner()->PathFrom(placed);
        if (live && button->onClick.empty() && !button->HasListeners()) lint.Add(where, at + ": button does nothing");
        for (const auto& b : button->onClick)
            if (!Answers(b))
                lint.Add(where, fmt::format("{}: button bound to \"{}\" that nothing answers", at, b.method));
    }
}

}  // namespace

TEST(ContentLint, EveryTemplateLoadsCleanlyWithDrawableTextsAndAnsweredButtons) {
    Lint lint;
    std::unique_ptr<uitest::UIWorld> w;
    {
        eng::LogCapture log;
        w = std::make_unique<uitest::UIWorld>("content_lint");
        lint.AddLog("Scene/Game", log);
    }
    for (auto* root : eng::Scene::Current()->Roots()) CheckPlaced(lint, "Scene/Game", root, true);
    const auto templates = ContentFiles("Prefab", {".json"});
    ASSERT_FALSE(templates.empty());
    for (const auto& path : templates) {
        if (path.starts_with("Prefab/UI/Anim/")) continue;  // clips, checked with the pictures
        if (std::find(std::begin(kPlacedByTheScene), std::end(kPlacedByTheScene), path) != std::end(kPlacedByTheScene))
            continue;
        eng::LogCapture log;
        eng::SceneObject* placed = eng::Instantiate(path);
        if (!placed) {
            lint.Add(path, "does not instantiate");
            continue;
        }
        CheckPlaced(lint, path, placed);
        // A frame, so what a component logs when it starts counts too.
        const eng::Ref<eng::SceneObject> alive(placed);
        w->E().RunFrames(1);
        lint.AddLog(path, log);
        if (alive) eng::Scene::Current()->DestroyImmediate(alive.get());
    }
    EXPECT_TRUE(lint.findings.empty()) << lint.findings.size() << " findings:" << lint.Report();
}

TEST(ContentLint, EveryPictureClipAndMaterialLoadsCleanly) {
    test::TestEngine te("content_lint_pictures");
    auto& res = te->GetResources();
    Lint lint;
    auto check = [&](const std::string& path, auto load) {
        eng::LogCapture log;
        if (!load(path)) lint.Add(path, "does not load");
        lint.AddLog(path, log);
    };
    for (const auto& path : ContentFiles("Image", {".json", ".png"}))
        check(path, [&](const std::string& p) { return res.Load<eng::Sprite>(p) != nullptr; });
    for (const auto& folder : {"Anim", "Prefab/UI/Anim"})
        for (const auto& path : ContentFiles(folder, {".json"}))
            check(path, [&](const std::string& p) { return res.Load<eng::AnimationClip>(p) != nullptr; });
    for (const auto& path : ContentFiles("Material", {".json"}))
        check(path, [&](const std::string& p) { return res.Load<eng::Material>(p) != nullptr; });
    for (const auto& path : ContentFiles("Sound", {".wav", ".ogg"}))
        check(path, [&](const std::string& p) { return res.Load<eng::AudioClip>(p) != nullptr; });
    EXPECT_TRUE(lint.findings.empty()) << lint.findings.size() << " findings:" << lint.Report();
}

// The code builds these paths from the tables' names; a row whose template or
// picture is missing shows up only when a player reaches it.
TEST(ContentLint, EveryResourceATableNamesExists) {
    test::TestEngine te("content_lint_tables");
    auto* tables = TableManager::instance();
    bool loaded = false;
    tables->LoadGameTable([&] { loaded = true; });
    ASSERT_TRUE(loaded) << tables->LoadError();
    auto& res = te->GetResources();
    Lint lint;
    auto need = [&](const std::string& table, const std::string& path, bool picture) {
        const bool there = picture ? res.Exists<eng::Sprite>(path) : res.Exists<eng::Template>(path);
        if (!there) lint.Add(table, path + " is missing");
    };
    for (const auto& [mode, rows] : tables->ModeInfos())
        for (const auto& row : rows) need("Table_Stage", "Image/GroupUIBG/" + row.bg, true);
    for (int rate = 0; rate <= 3; ++rate) need("Table_Stage", fmt::format("Image/StageSelect_{}", rate), true);
    for (const auto& ch : tables->ChInfoList()) {
        need("Table_Ch", "Prefab/Character/" + ch.name, false);
        need("Table_Ch", "Image/Character/" + ch.image, true);
    }
    for (const auto& punch : tables->PunchInfoList()) {
        need("Table_Punch", "Prefab/Weapon/" + punch.name, false);
        need("Table_Punch", "Prefab/Punch/" + punch.punchName, false);
        need("Table_Punch", "Image/Punch/" + punch.image, true);
    }
    for (const auto& [type, items] : tables->BaseItemInfoList())
        for (const auto& [index, item] : items) {
            if (type == BaseItemType::Main) need("Table_BaseItem", "Prefab/Base/MainObject/" + item.name, false);
            if (type == BaseItemType::Sub) {
                need("Table_BaseItem", "Prefab/Base/SubObject/" + item.name, false);
                need("Table_BaseItem", "Image/SubObject/" + item.image, true);
            }
        }
    for (const auto& visitor : tables->VisitorInfoList()) {
        need("Table_Visitor", "Prefab/Character/Visitor/" + visitor.name, false);
        need("Table_Visitor", "Image/Visitor/" + visitor.image, true);
    }
    EXPECT_TRUE(lint.findings.empty()) << lint.findings.size() << " findings:" << lint.Report();
}

// A day's stage is a template the game builds from its own pieces; a week of
// days, every candidate the prover may pick first, is checked as the shipped ones are.
TEST(ContentLint, EveryDailyStageOfAWeekLoadsCleanly) {
    Lint lint;
    uitest::UIWorld w("content_lint_daily");
    for (int day = 1; day <= 7; ++day) {
        const DailyDate date(2027, 3, day);
        for (int candidate = 0; candidate < 3; ++candidate) {
            const DailyStage stage = DailyGenerator::Generate(date, candidate);
            const std::string where = fmt::format("Daily/{}#{}", date.ToString(), candidate);
            eng::LogCapture log;
            auto t = eng::Template::FromText(stage.templateText, where);
            eng::SceneObject* placed = t ? eng::Instantiate(*t) : nullptr;
            if (!placed) {
                lint.Add(where, "does not instantiate");
                continue;
            }
            CheckPlaced(lint, where, placed);
            const eng::Ref<eng::SceneObject> alive(placed);
            w.E().RunFrames(1);
            lint.AddLog(where, log);
            if (alive) eng::Scene::Current()->DestroyImmediate(alive.get());
        }
    }
    EXPECT_TRUE(lint.findings.empty()) << lint.findings.size() << " findings:" << lint.Report();
}
