/*
 * Loads the game's stage table and, for each row of each mode, builds the template path, loads it,
 * places it and requires that no error is logged.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "game/data/TableManager.h"
#include "tests/support/TestEngine.h"

TEST(StageContent, EveryStageOfTheTableHasATemplateThatLoadsCleanly) {
    test::TestEngine te("stage-content");
    auto* tables = TableManager::instance();
    bool loaded = false;
    tables->LoadGameTable([&] { loaded = true; });
    // Checked straight after the call, so the table must load before LoadGameTable returns.
    ASSERT_TRUE(loaded) << tables->LoadError();
    int stages = 0;
    for (const auto& [mode, rows] : tables->ModeInfos())
        for (size_t i = 0; i < rows.size(); ++i) {
            // Stage numbers start at 1: row 0 is stage 1.
            const int stageNo = static_cast<int>(i) + 1;
            const std::string path =
                fmt::format("Prefab/Stage/Mode_{0}/Group_{1}/Stage_{2}", mode, tables->ModeStageGroupNo(mode, stageNo),
                            tables->ModeStageNo(mode, stageNo));
            auto t = te->GetResources().Load<eng::Template>(path);
            ASSERT_NE(t, nullptr) << path;
            eng::LogCapture log;
            auto* placed = eng::Instantiate(*t);
            ASSERT_NE(placed, nullptr) << path;
            EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << path << "\n" << log.Joined();
            // Removed at once, so stages do not pile up in the scene.
            te->GetScene().DestroyImmediate(placed);
            ++stages;
        }
    // Keeps an empty table from passing without a single check.
    EXPECT_GE(stages, 8);
}
