// Drives the save's money flows on the real game for the kill test: boots the
// game headless on a data folder and runs a chance-picked mix of clears (which
// move the reward meter), the multiplied clear bonus, visitors' welcomes,
// purchases of characters and room objects, and rewards taken from the meter,
// each through the operation the game's screens call. After each operation
// returns (the moment the game shows it), a line goes into "flows.log" in the
// data folder: what the player saw. rh_save_check --flows holds the save
// against it after a kill.
//
//   rh_save_flows <data-dir> <seed> [operations] [pause-ms]
//
// RH_FLOWS_SPLIT=1 makes each change in separate writes instead (the gold, then
// what it pays for; a bonus coin by coin), so the check can be seen to catch
// what a kill between them does.
//
// What it buys is off the reward track, and what it takes is on it, so the
// check can tell gold spent from items given.
#include "tools/SaveFlows.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Random.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"

namespace {

int g_log = -1;

void Say(const std::string& line) {
    const std::string whole = line + "\n";
    // One write a line: a kill leaves a line whole or cut short, never two mixed.
    if (g_log >= 0 && ::write(g_log, whole.data(), whole.size()) < 0) std::perror("flows.log");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rh_save_flows <data-dir> <seed> [operations] [pause-ms]\n");
        return 64;
    }
    const std::filesystem::path data = argv[1];
    eng::Random rng(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    const int operations = argc > 3 ? std::atoi(argv[3]) : 20;
    const int pauseMs = argc > 4 ? std::atoi(argv[4]) : 5;
    eng::Log::SetSink([](const eng::LogLine&) {});
    std::filesystem::create_directories(data);
    g_log = ::open((data / "flows.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    SingletonRegistry::ResetAll();
    eng::EngineConfig config;
    config.contentDir = RH_CONTENT_DIR;
    config.dataDir = data;
    config.headless = true;
    config.realClock = [] { return 0.0; };
    eng::Engine engine(config);
    if (!BootGame(engine) || !engine.RunUntil([] { return GameManager::instance()->initGameCalled; }, 5.0f)) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    auto* user = UserDataManager::instance();
    const bool split = std::getenv("RH_FLOWS_SPLIT") != nullptr;
    const auto* tables = TableManager::instance();
    const int clearGold = StageManager::instance()->Tuning().getGoldAmount.back();

    for (int n = 0; n < operations; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        switch (rng.Range(0, 4)) {
            case 0: {  // a three-star clear of the next stage not yet recorded
                for (int mode : tables->ModeNums) {
                    const int stage = user->GetModeLastClearStageNo(mode) + 1;
                    if (stage > tables->GetModeStageCount(mode)) continue;
                    if (user->SaveStageResult(mode, stage, 2, clearGold)) Say(fmt::format("clear {}_{}", mode, stage));
                    // The result screen takes what the clear did to the meter.
                    user->TakeClearMeter();
                    break;
                }
                break;
            }
            case 1: {  // the multiplied clear bonus: asked for, then seen credited
                Say("bonus?");
                if (split)
                    for (int coin = 0; coin < saveflows::BONUS; ++coin) user->AddGoldDrop(1);
                else
                    user->CreditGold(saveflows::BONUS);
                Say("bonus");
                break;
            }
            case 2: {  // the next visitor's welcome
                const int id = user->GetCurrentVisitorId();
                const auto* visitor = id > 0 ? tables->GetVisitorInfo(id) : nullptr;
                if (visitor && split) {
                    user->AddGoldDrop(visitor->rewardGold);
                    user->AddVisitor(id);
                    Say(fmt::format("visitor {}", id));
                } else if (visitor && user->WelcomeVisitor(id, visitor->rewardGold)) {
                    Say(fmt::format("visitor {}", id));
                }
                break;
            }
            case 3: {  // a purchase of something off the reward track
                const auto& goods = saveflows::Bought();
                const auto& pick = goods[static_cast<size_t>(rng.Range(0, static_cast<int>(goods.size()) - 1))];
                if (user->Owns(pick.goods, pick.id) || user->Gold() < pick.price) break;
                if (split) {
                    user->UseGold(pick.price);
                    if (pick.goods == Goods::Ch) user->AddCharacter(pick.id);
                    if (pick.goods == Goods::BaseMain) user->AddMainBaseItem(pick.id);
                    if (pick.goods == Goods::BaseSub) user->AddSubBaseItem(pick.id);
                    Say(fmt::format("bought {} {}", static_cast<int>(pick.goods), pick.id));
                } else if (user->Purchase(pick.goods, pick.id, pick.price)) {
                    Say(fmt::format("bought {} {}", static_cast<int>(pick.goods), pick.id));
                }
                break;
            }
            case 4: {  // a reward the meter reached, taken for an advertisement
                for (const auto& row : tables->RewardInfoList()) {
                    const bool reached = row.itemType == ItemType::Ch      ? user->IsMaxStepCh(row.id)
                                         : row.itemType == ItemType::Punch ? user->IsMaxStepPunch(row.id)
                                                                           : false;
                    if (!reached) continue;
                    user->GrantItem(row.itemType, row.id, row.itemType == ItemType::Ch);
                    Say(fmt::format("took {} {}", static_cast<int>(row.itemType), row.id));
                    break;
                }
                break;
            }
        }
    }
    engine.ApplicationQuit();
    return 0;
}
