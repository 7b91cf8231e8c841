#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameManager.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "tests/game/data/DataTestSupport.h"

namespace uitest {

/// The shipped UI root and its pictures over a small content folder: four
/// stages of one group, a stand-in stage with one enemy, and the managers.
struct UIWorld {
    std::unique_ptr<test::TestEngine> te;
    StageManager* stages = nullptr;
    UIManager* ui = nullptr;
    UIPlay* play = nullptr;
    eng::SceneObject* root = nullptr;

    explicit UIWorld(const std::string& name) {
        namespace fs = std::filesystem;
        const auto content = datatest::WriteContent(
            name, {{"Table_Stage", "Mode,Group,Index,TypeA,TypeB,Bg\n1,1,1,1,1,G1\n1,1,2,2,2,G1\n1,1,3,3,3,G1\n"}});
        const fs::path shipped = RH_CONTENT_DIR;
        for (const char* dir : {"Prefab/UI", "Image/UI", "Config"}) {
            fs::create_directories(content / dir);
            fs::copy(shipped / dir, content / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        const char* stage = R"({ "name": "Stage", "components": [ { "type": "Stage", "player": "Placeholder" } ],
          "children": [ { "name": "Placeholder", "position": [-3, 0], "components": [ { "type": "Player" } ] },
                        { "name": "Enemy_1", "tag": "Enemy", "position": [3, 0], "components": [ { "type": "Enemy" } ] } ] })";
        for (int i = 1; i <= 3; ++i)
            datatest::WriteFile(content / ("Prefab/Stage/Mode_1/Group_1/Stage_" + std::to_string(i) + ".json"), stage);
        datatest::WriteFile(content / "Prefab/Character/Player_01.json",
                            R"({ "name": "Player_01", "tag": "Player", "components": [ { "type": "Player" } ] })");
        te = std::make_unique<test::TestEngine>(name, content);
        RegisterGameComponents();
        eng::Instantiate(*eng::Template::FromText(R"({ "name": "Game", "children": [
          { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [ { "type": "Camera", "orthographicSize": 10, "backgroundColor": "#8FD3F4" } ] },
          { "name": "StageRoot" },
          { "template": "Prefab/UI/UIRoot", "name": "UI" },
          { "name": "Managers", "children": [
            { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
            { "name": "TableManager", "components": [ { "type": "TableManager" } ] },
            { "name": "UserDataManager", "components": [ { "type": "UserDataManager" } ] },
            { "name": "StageManager", "components": [ { "type": "StageManager", "tr_Stage": "StageRoot",
                "missileCount": 3, "checkClearWaitTime": [1.0, 1.0], "getGoldAmount": [50, 75, 100] } ] },
            { "name": "EffectManager", "components": [ { "type": "EffectManager" } ] },
            { "name": "AdsManager", "components": [ { "type": "AdsManager" } ] } ] } ] })",
                                                  "Game.json"));
        bool ready = false;
        TableManager::instance()->LoadGameTable([&] { ready = true; });
        UserDataManager::instance()->Load([] {});
        ui = UIManager::instance();
        ui->Load([] {});
        stages = StageManager::instance();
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
    /// Starts a stage and runs until its play has opened.
    bool Play(int stageNo) {
        stages->SetStageNo(stageNo);
        return E().RunUntil([&] { return stages->CurrentStage() && stages->StagePlay; }, 6);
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
