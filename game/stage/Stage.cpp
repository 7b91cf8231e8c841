#include "game/stage/Stage.h"

#include <algorithm>
#include <limits>

#include "engine/content/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"
#include "game/actors/Enemy.h"
#include "game/actors/GameAbove.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/effects/EffectManager.h"
#include "game/services/Analytics.h"
#include "game/stage/CameraZoomInOut.h"
#include "game/stage/PlayViewAbove.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageScreensAbove.h"

using eng::Log;

void Stage::Describe(eng::Fields& f) {
    f("player", player);
    f("groundBgName", groundBgName);
    f("isDrillStage", isDrillStage);
}

void Stage::OnEnable() {
    // The main camera draws to the screen while a stage plays.
    if (auto* cam = eng::Camera::main()) cam->targetTexture = {};
}

void Stage::Init() {
    auto* res = eng::Resources::Current();
    if (!groundBgName.empty() && res && res->Exists<eng::Texture>(groundBgName)) {
        for (auto* sprite : Owner()->GetComponentsInChildren<eng::DestructibleSprite>(true)) {
            eng::SceneObject* o = sprite->Owner();
            if (o->Name().find("Ground") == std::string::npos || !o->CompareTag("Ground")) continue;
            Log::Info("_loadBg name : {}", groundBgName);
            sprite->ReplacePicture(groundBgName);
        }
    }
    isCheckVelocity = true;
    EffectManager::instance()->ReleaseAllEffect();
    effectCameraZoomInOut = Owner()->GetComponentInChildren<CameraZoomInOut>(true);
    StartRoutine(StageInit());
}

float Stage::ContentBottom(float frameBottom) {
    if (contentBottom) return *contentBottom;
    float bottom = std::numeric_limits<float>::max();
    for (auto* c : Owner()->GetComponentsInChildren<eng::Collider2D>()) {
        if (c->ShapeCount() == 0) continue;
        const auto [lo, hi] = c->Bounds();
        const eng::SceneObject* o = c->Owner();
        const bool surface = o->CompareTag("Ground") || o->CompareTag("StageWall") || o->Name() == "Ground" ||
                             lo.y <= frameBottom + 0.5f;
        bottom = std::min(bottom, surface ? hi.y : lo.y);
    }
    // Nothing measured yet (no bodies made): the whole frame counts.
    if (bottom == std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
    contentBottom = bottom;
    return bottom;
}

eng::Routine Stage::StageInit() {
    StageScreensAbove::Get()->ShowGold(false);
    co_await eng::WaitSeconds(0.01f);
    SetStagePlayer();
    co_await eng::WaitSeconds(0.02f);

    enemys.clear();
    for (auto* o : Owner()->GetScene()->FindObjectsWithTag("Enemy"))
        if (auto* e = o->GetComponent<Enemy>()) enemys.emplace_back(e);
    enemiesRegistered = true;
    // An enemy that died in its first frames (dropped into water, say) is on the list as dead;
    // the check it asked for runs now, and its result waits for play to open.
    if (clearAskedEarly) CheckClear();

    auto* stages = StageManager::instance();
    CameraZoomInOut* mainZoom = nullptr;
    if (auto* cam = Owner()->GetScene()->FindWithTag("MainCamera")) mainZoom = cam->GetComponent<CameraZoomInOut>();
    if (stages->Tuning().stageNoZoomInOut < stages->Run().CurrentStageNo || stages->IsDaily()) {
        if (mainZoom) mainZoom->ShowFullView();
        co_await eng::WaitSeconds(0.1f);
        stages->OnStagePlay();
        SetHp();
        if (auto* play = PlayViewAbove::Get()) play->SetDrawJoystick(true);
        co_return;
    }
    // An early stage opens close on the player and pulls back; the end of the
    // main camera's pull-back opens play.
    const glm::vec3 at = player ? player->GetTransform()->Position() : glm::vec3(0);
    if (auto* own = effectCameraZoomInOut.get()) own->Init(at, own->GetComponent<eng::Camera>());
    if (mainZoom) mainZoom->Init(at, nullptr);
    co_await eng::WaitSeconds(0.5f);
    if (auto* own = effectCameraZoomInOut.get()) own->ZoomOut();
    if (mainZoom) {
        mainZoom->ZoomOut();
    } else {
        // No main camera zoom in this scene: open play as its end would.
        stages->OnStagePlay();
        SetHp();
        if (auto* play = PlayViewAbove::Get()) play->SetDrawJoystick(true);
    }
}

void Stage::SetStagePlayer() {
    std::string name = DEFAULT_CHARACTER;
    if (const auto* info = TableManager::instance()->GetChInfo(UserDataManager::instance()->EquipChId()))
        name = info->name;
    auto* res = eng::Resources::Current();
    auto character = res ? res->Load<eng::Template>("Prefab/Character/" + name) : nullptr;
    if (!character && res && name != DEFAULT_CHARACTER) {
        Log::Error("Stage: character template Prefab/Character/{} is missing; placing {} instead", name,
                   DEFAULT_CHARACTER);
        character = res->Load<eng::Template>(std::string("Prefab/Character/") + DEFAULT_CHARACTER);
    }
    // The standing character goes only once its replacement has loaded: a stage is never left without a player.
    if (!character) {
        Log::Error("Stage: no character template to place; the stage keeps its player");
        return;
    }
    glm::vec3 pos{0}, angles{0};
    if (auto* old = player.get()) {
        pos = old->GetTransform()->Position();
        angles = old->GetTransform()->EulerAngles();
        Owner()->GetScene()->DestroyImmediate(old->Owner());
    }
    player = nullptr;
    eng::SceneObject* placed = eng::Instantiate(*character, Owner());
    if (!placed) return;
    placed->GetTransform()->SetPosition(pos);
    placed->GetTransform()->SetEulerAngles(angles);
    player = placed->GetComponent<Player>();
    GameAbove::Get()->SetPlayer(player.get());
    StartRoutine(SetPunchLater());
}

eng::Routine Stage::SetPunchLater() {
    co_await eng::WaitSeconds(0.01f);
    if (auto* p = GameAbove::Get()->GetPlayer()) p->SetPunch();
}

void Stage::SetHp() {
    for (auto& e : enemys)
        if (e) e->SetHp();
}

void Stage::CheckClear() {
    if (isResult) return;
    if (!enemiesRegistered) {
        // An empty list is not a cleared stage: nothing is decided before the enemies are known.
        Log::Info("CheckClear before the enemies are registered: checked again once they are");
        clearAskedEarly = true;
        return;
    }
    isClear = true;
    Log::Info("CheckClear Enemys count : {}", enemys.size());
    for (auto& e : enemys) {
        if (e && !e->isDie) {
            Log::Info("CheckClear Enemys isDie false !!!");
            isClear = false;
            break;
        }
    }
    Log::Info("CheckClear : {}", isClear ? "True" : "False");
    if (isClear) StartRoutine(ShowResult());
}

void Stage::CheckMissile() {
    if (!isResult) StartRoutine(CheckMissileCount());
}

eng::Routine Stage::CheckMissileCount() {
    co_await eng::WaitSeconds(LAUNCH_SETTLE_TIME);
    auto* stages = StageManager::instance();
    stages->LaunchMissile();
    if (stages->Run().LaunchMissileCount > 0) co_return;
    StartRoutine(CheckFailMaxTime());
    while (true) {
        co_await eng::NextFrame{};
        isCheckVelocity = IsSceneAtRest();
        if (isCheckVelocity || isResult || isMaxFailTime) {
            if (!isClear && !isResult) StartRoutine(StageFail(false));
            co_return;
        }
    }
}

eng::Routine Stage::CheckFailMaxTime() {
    co_await eng::WaitSeconds(MAX_REST_WAIT);
    isMaxFailTime = true;
}

bool Stage::IsSceneAtRest() const {
    for (auto* body : Owner()->GetComponentsInChildren<eng::Rigidbody2D>(false)) {
        if (!body->Simulated()) continue;
        if (body->Speed() > REST_SPEED) return false;
    }
    return true;
}

eng::Routine Stage::StageFail(bool isDie, StageFailCause cause) {
    if (isResult) co_return;
    isResult = true;
    failCause = cause;
    while (player && player->MissileMove()) {
        co_await eng::NextFrame{};
    }
    for (auto& e : enemys)
        if (e && !e->isDie) e->SetFacial(FacialType::Smile);
    auto* stages = StageManager::instance();
    Analytics::LogEvent("StageFail", {{"StageNo", stages->StageTag()}});
    // A knocked-out player keeps the face it died with: that is what the player must see.
    if (player && cause != StageFailCause::PlayerKnockedOut) player->SetFacial(FacialType::Angry);
    stages->OnStageResult();
    if (auto* play = PlayViewAbove::Get()) play->StageResult(false, 0);
    if (!isDie && player) player->AniFail();
}

eng::Routine Stage::ShowResult() {
    auto* stages = StageManager::instance();
    // A stage never clears before its play has opened.
    while (!stages->Run().StagePlay) {
        co_await eng::NextFrame{};
    }
    if (player && player->MissileMove()) player->MissileMove()->StartReturn();
    while (player && player->MissileMove()) {
        co_await eng::NextFrame{};
    }
    co_await eng::WaitSeconds(stages->Tuning().CheckClearWaitTime(stages->Run().CurrentModeNo));
    if (isResult) co_return;
    isResult = true;

    // The rating is the launches left, at most one fewer than the stage gives: a clear with
    // no launch used (every enemy lost on its own) is a best clear, not a rating above the scale.
    clearRating = std::clamp(stages->Run().MissileCount, 0, std::max(0, stages->Tuning().missileCount - 1));
    // The stars and the clear gold are stored before the clear is reported, and before the player sees either.
    const auto& amounts = stages->Tuning().getGoldAmount;
    const int gold = clearRating >= 0 && clearRating < static_cast<int>(amounts.size())
                         ? amounts[static_cast<size_t>(clearRating)]
                         : 0;
    if (stages->IsDaily())
        UserDataManager::instance()->SaveDailyResult(
            stages->DailyDay(), clearRating, gold, [tag = stages->StageTag(), stars = clearRating + 1] {
                Analytics::LogEvent("DailyClear", {{"StageNo", tag}, {"Stars", std::to_string(stars)}});
            });
    else
        UserDataManager::instance()->SaveStageResult(stages->Run().CurrentModeNo, stages->Run().CurrentStageNo,
                                                     clearRating, gold, [tag = stages->StageTag()] {
                                                         Analytics::LogEvent("StageClear", {{"StageNo", tag}});
                                                     });
    if (player) player->SetFacial(FacialType::Smile);
    stages->OnStageResult();
    if (player) player->AniClear();
    for (auto* o : Owner()->GetScene()->FindObjectsWithTag("Person"))
        if (auto* p = o->GetComponent<Person>()) p->AniClear();

    co_await eng::WaitSeconds(0.5f);
    co_await eng::NextFrame{};
    auto* user = UserDataManager::instance();
    if (stages->Run().CurrentModeNo == 1 && stages->Run().CurrentStageNo == 1 && !stages->IsDaily() &&
        user->Rate() == 0 && !user->StageAllClear()) {
        co_await eng::WaitSeconds(1.5f);
        // The popup stands in for the result: its closing shows it.
        if (auto* view = PlayViewAbove::Get(); view && view->ShowRatePopup()) co_return;
    }
    if (auto* play = PlayViewAbove::Get()) play->StageResult(true, clearRating);
}
