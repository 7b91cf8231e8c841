#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameComponents.h"
#include "game/top/GameManager.h"
#include "game/ui/LaunchJoystick.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "tests/game/data/DataTestSupport.h"

namespace uitest {

/// The shipped game scene, started as a new player starts it, without the
/// automatic first stage.
struct UIWorld {
    std::unique_ptr<test::TestEngine> te;
    StageManager* stages = nullptr;
    UIManager* ui = nullptr;
    UIPlay* play = nullptr;
    eng::SceneObject* root = nullptr;

    explicit UIWorld(const std::string& name) {
        te = std::make_unique<test::TestEngine>(name);
        BootGame(E());
        auto* gm = GameManager::instance();
        E().RunUntil([&] { return gm->initGameCalled; }, 5);
        gm->StopAllRoutines();  // no automatic first stage: each test picks its own
        ui = UIManager::instance();
        stages = StageManager::instance();
        stages->CancelFirstLaunch();
        play = ui->UiPlay();
        root = eng::Scene::Current()->Find("Game/UI");
        E().RunFrames(1);
    }
    eng::Engine& E() { return *te->engine; }
    /// Game time and the real clock together, frame by frame (the kit runs on real time).
    void AdvanceRealtime(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            te->realNow += 1.0 / 60;
            E().RunFrames(1);
        }
    }
    eng::InputSystem& Input() { return *E().FindSystem<eng::InputSystem>(); }
    eng::SceneObject* Obj(const std::string& path) const { return root ? root->Find(path) : nullptr; }
    bool Shown(const std::string& path) const {
        auto* o = Obj(path);
        return o && o->ActiveInHierarchy();
    }
    /// The launch stick is on screen.
    bool StickShown() const {
        auto* stick = play ? play->GetLaunchJoystick() : nullptr;
        return stick && stick->Owner()->ActiveSelf();
    }
    /// The messages of the error popup on screen now, by name ("Gold", "Ads"), comma-separated.
    std::string ShownErrors() const {
        std::string out;
        if (auto* popup = Obj("Canvas/ErrorPopup"))
            for (auto* e : popup->Children())
                if (e->ActiveInHierarchy()) out += (out.empty() ? "" : ",") + e->Name();
        return out;
    }
    /// Pooled items of type T under the UI root's item parent: hidden ones are free, shown ones in use.
    template <class T>
    size_t Pooled(bool shown) const {
        size_t n = 0;
        if (auto* items = Obj("Canvas/Safe/Items"))
            for (auto* item : items->GetComponentsInChildren<T>(true))
                n += item->Owner()->ActiveSelf() == shown ? 1 : 0;
        return n;
    }
    /// Starts a stage and runs until its play has opened.
    bool Play(int stageNo) {
        stages->SetStageNo(stageNo);
        return E().RunUntil([&] { return stages->CurrentStage() && stages->Run().StagePlay; }, 10);
    }
    std::string Analytics() const {
        std::ifstream in(te->dataDir / "analytics.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

inline const std::string kPlay = "Canvas/Safe/Play";
inline const std::string kClear = kPlay + "/ResultClear";
inline const std::string kFail = kPlay + "/ResultFail";

}  // namespace uitest
