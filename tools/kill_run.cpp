// Plays on a continuing save, stage after stage of mode 1 with the stored
// plans, until it is killed (or has cleared --clears stages). The kill test
// runs it and stops it with SIGKILL at random moments.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "tools/StageCheck.h"

int main(int argc, char** argv) {
    CLI::App app{"Clears stages on a continuing save until killed"};
    std::string dataDir, contentDir = RH_CONTENT_DIR;
    int clears = 0;
    std::uint32_t seed = StageSession::kDefaultSeed;
    app.add_option("--data-dir", dataDir, "The save's folder")->required();
    app.add_option("--content-dir", contentDir, "The game's content");
    app.add_option("--clears", clears, "Stop after this many clears (0: never)");
    app.add_option("--seed", seed, "Seed of the game's chance");
    CLI11_PARSE(app, argc, argv);

    StageSession s(contentDir, dataDir, seed, false);
    if (!s.Open(1, 1)) {
        std::fprintf(stderr, "kill_run: %s\n", s.problem.c_str());
        return 1;
    }
    auto* user = UserDataManager::instance();
    const int count = TableManager::instance()->GetModeStageCount(1);
    for (int done = 0; clears == 0 || done < clears; ++done) {
        const int stageNo = user->GetModeLastClearStageNo(1) % count + 1;
        const bool cleared = PlayStoredPlan(s, 1, stageNo);
        std::printf("stage %d %s\n", stageNo, cleared ? "cleared" : "not cleared");
        std::fflush(stdout);
    }
    return 0;
}
