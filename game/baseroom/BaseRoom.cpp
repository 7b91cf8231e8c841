/*
 * Fills the room from the user's saved ownership and steers its camera. Initialize must run before
 * Enter, since it records the camera's opening view and numbers the places. Touches and flights
 * set a target position and zoom, and Update eases the camera towards them. A flight begun by
 * GenerateItemEffect ends in Update, which makes the object on arrival; touches are read only when
 * no flight is under way. While an arriving visitor waits for JoinVisitor, cameraLock holds both
 * easing and input still.
 */
#include "game/baseroom/BaseRoom.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/base/GameRandom.h"
#include "game/baseroom/BaseCharacter.h"
#include "game/baseroom/BaseItem.h"
#include "game/baseroom/BaseObject.h"
#include "game/baseroom/WalkDestination.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"

namespace {
bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    return from + (to - from) * t;
}

// Turns the direction of from towards that of to by the share t of the angle between them, and
// blends the two lengths separately. From (2, 0, 0) to (0, 0, 4) at t = 0.5 this gives a vector of
// length 3 at 45 degrees between them.
glm::vec3 SlerpPosition(const glm::vec3& from, const glm::vec3& to, float t) {
    // In doubles: the room sits far from the origin, where the angle between two
    // nearby positions is below what a float's cosine can tell apart, and the
    // camera would stop short of its target.
    const double u = std::clamp(static_cast<double>(t), 0.0, 1.0);
    const glm::dvec3 f(from), g(to);
    const double la = glm::length(f), lb = glm::length(g);
    // A vector of almost no length has no direction to turn, and dividing by its length would
    // fail, so this case is a straight blend.
    if (la < 1e-9 || lb < 1e-9) return glm::vec3(f + (g - f) * u);
    const glm::dvec3 a = f / la, b = g / lb;
    const double length = la + (lb - la) * u;
    // The angle from its sine and cosine stays exact for small angles, where acos does not.
    const glm::dvec3 cross = glm::cross(a, b);
    const double angle = std::atan2(glm::length(cross), glm::dot(a, b));
    // Directions this close give a cross product too short to serve as an axis, so they are
    // blended and normalized instead.
    if (angle < 1e-12) return glm::vec3(glm::normalize(a + (b - a) * u) * length);
    glm::dvec3 axis = cross;
    if (glm::length(axis) < 1e-12) {
        // Opposite directions: any axis square to them turns one into the other.
        axis = glm::cross(a, std::abs(a.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0));
    }
    return glm::vec3(glm::angleAxis(angle * u, glm::normalize(axis)) * a * length);
}

void BaseRoom::Describe(eng::Fields& f) {
    f("minBorderX", minBorderX);
    f("maxBorderX", maxBorderX);
    f("minBorderZ", minBorderZ);
    f("maxBorderZ", maxBorderZ);
    f("minZoom", minZoom);
    f("maxZoom", maxZoom);
    f("baseRoomCamera", baseRoomCamera);
    f("mainObjects", mainObjects);
    f("subObjects", subObjects);
    f("punchObjects", punchObjects);
    f("visitorTransform", visitorTransform);
    f("characterTransform", characterTransform);
    f("areas", areas);
    f("confettiParticle", confettiParticle);
}

// The camera's placed position and size become the view that Enter and a declined visitor return
// to. Places get index p + 1 because the tables and ownership lists count from 1, while positions
// in the vectors count from 0.
void BaseRoom::Initialize() {
    initialized = true;
    if (auto* cam = baseRoomCamera.get()) {
        cameraInitZoom = cameraTargetZoom = cam->orthographicSize;
        cameraInitPosition = cameraTargetPosition = cam->GetTransform()->Position();
    } else {
        eng::Log::Error("BaseRoom: no baseRoomCamera");
    }
    auto init = [](std::vector<eng::Ref<BaseObject>>& places, BaseItemType type) {
        for (size_t p = 0; p < places.size(); ++p)
            if (auto* place = places[p].get()) place->Initialize(type, static_cast<int>(p) + 1);
    };
    init(mainObjects, BaseItemType::Main);
    init(subObjects, BaseItemType::Sub);
    init(punchObjects, BaseItemType::Punch);
}

// Brings the room up to date with the save each time it opens. Objects, characters and visitors
// made on an earlier visit are kept, because the generate methods return early for them; only
// newly owned ones are added.
void BaseRoom::Enter() {
    Owner()->SetActive(true);
    auto* user = UserDataManager::instance();
    auto* tables = TableManager::instance();
    auto place = [&](std::vector<eng::Ref<BaseObject>>& places, BaseItemType type, const std::vector<int>& owned) {
        for (size_t p = 0; p < places.size(); ++p) {
            auto* obj = places[p].get();
            if (!obj) continue;
            obj->Clear();
            if (Contains(owned, static_cast<int>(p) + 1)) GenerateItem(type, static_cast<int>(p));
        }
    };
    place(mainObjects, BaseItemType::Main, user->MainBaseItemList());
    place(subObjects, BaseItemType::Sub, user->SubBaseItemList());
    const auto& punches = tables->PunchInfoList();
    for (size_t p = 0; p < punchObjects.size(); ++p) {
        auto* stand = punchObjects[p].get();
        if (!stand) continue;
        stand->Clear();
        // Stand p matches row p of the punch list and punch id p + 1. A getType of 1 counts as
        // owned without asking the save; a stand beyond the end of the list depends on the save
        // alone.
        const bool free = p < punches.size() && punches[p].getType == 1;
        if (free || user->IsHavePunch(static_cast<int>(p) + 1)) GenerateItem(BaseItemType::Punch, static_cast<int>(p));
    }
    for (const auto& ch : tables->ChInfoList())
        if (ch.getType == 1 || user->IsHaveCh(ch.id)) GenerateCharacter(ch.id);
    for (const auto& v : tables->VisitorInfoList())
        if (Contains(user->VisitorList(), v.id)) GenerateVisitor(v.id, false);
    // The camera jumps to its opening view here, and the targets are set to match; otherwise
    // Update would ease it back to where the last visit left off.
    if (auto* cam = baseRoomCamera.get()) {
        cam->GetTransform()->SetPosition(cameraInitPosition);
        cam->orthographicSize = cameraInitZoom;
    }
    cameraTargetPosition = cameraInitPosition;
    cameraTargetZoom = cameraInitZoom;
    cameraLock = false;
}

// Hides the room without destroying its contents, so the next Enter can reuse them.
void BaseRoom::Exit() {
    Owner()->SetActive(false);
    if (auto* confetti = confettiParticle.get()) confetti->Owner()->SetActive(false);
}

const std::vector<eng::Ref<BaseObject>>* BaseRoom::Places(BaseItemType type) const {
    switch (type) {
        case BaseItemType::Main:
            return &mainObjects;
        case BaseItemType::Sub:
            return &subObjects;
        case BaseItemType::Punch:
            return &punchObjects;
        default:
            return nullptr;
    }
}

// Takes a 0-based position; an unknown type, a position out of range or an empty slot is ignored.
void BaseRoom::GenerateItem(BaseItemType type, int position) {
    const auto* places = Places(type);
    if (!places || position < 0 || position >= static_cast<int>(places->size())) return;
    if (auto* obj = (*places)[position].get()) obj->GenerateItem();
}

// Punch stands are refused outright, and a main or sub place that is a plain BaseObject gives null
// through the cast, since it has no effect to play.
BaseItem* BaseRoom::GetBaseItem(BaseItemType type, int position) const {
    if (type != BaseItemType::Main && type != BaseItemType::Sub) return nullptr;
    const auto* places = Places(type);
    if (position < 0 || position >= static_cast<int>(places->size())) return nullptr;
    return dynamic_cast<BaseItem*>((*places)[position].get());
}

// Makes nothing itself: it only starts the flight, and Update calls GenerateItem and CreateEffect
// on the place when the camera arrives.
void BaseRoom::GenerateItemEffect(BaseItemType type, int position) {
    BaseItem* item = GetBaseItem(type, position);
    if (!item) {
        eng::Log::Error("BaseRoom: no place {} for a base item of type {}", position, static_cast<int>(type));
        return;
    }
    SetCameraTarget(item->Owner());
}

// The position is read once, so the camera flies to where the target stood at this moment and does
// not follow it. A null target ends the flight but leaves the last target position in force.
void BaseRoom::SetCameraTarget(eng::SceneObject* target) {
    cameraTarget = target;
    if (target) cameraTargetPosition = target->GetTransform()->Position();
}

eng::SceneObject* BaseRoom::Character(int id) const {
    auto it = characters.find(id);
    return it == characters.end() ? nullptr : it->second.get();
}

eng::SceneObject* BaseRoom::Visitor(int id) const {
    auto it = visitors.find(id);
    return it == visitors.end() ? nullptr : it->second.get();
}

// Sets a random spot and a heading between 0 and 360 degrees; both generate methods call it before
// the walker's Initialize.
void BaseRoom::PlaceSpawned(eng::SceneObject* o, BaseCharacter* walker) {
    // Drawn as one piece at its feet, so it walks behind the furniture it passes.
    if (!o->GetComponent<eng::SortingGroup>()) o->AddComponent<eng::SortingGroup>();
    o->GetTransform()->SetPosition(GetAreaRandomPosition());
    walker->SetHeadingDegrees(GameRandom::Value() * 360.0f);
}

// Does nothing if this character is already in the room, so Enter can call it for every owned id
// on each visit.
void BaseRoom::GenerateCharacter(int id) {
    if (Character(id)) return;
    const auto* info = TableManager::instance()->GetChInfo(id);
    if (!info) return;
    eng::SceneObject* o =
        eng::Instantiate("Prefab/Character/" + info->name, characterTransform ? characterTransform->Owner() : Owner());
    if (!o) return;
    characters[id] = o;
    auto* walker = o->AddComponent<BaseCharacter>();
    PlaceSpawned(o, walker);
    walker->Initialize();
}

// Without cameraTarget_ the visitor is left wherever PlaceSpawned put it. With it, the visitor is
// moved to the arrival spot, the camera is set on it, and the room stays locked until JoinVisitor.
void BaseRoom::GenerateVisitor(int id, bool cameraTarget_) {
    if (Visitor(id)) return;
    const auto* info = TableManager::instance()->GetVisitorInfo(id);
    if (!info) return;
    eng::SceneObject* o = eng::Instantiate("Prefab/Character/Visitor/" + info->name,
                                           characterTransform ? characterTransform->Owner() : Owner());
    if (!o) return;
    visitors[id] = o;
    auto* walker = o->GetComponent<BaseCharacter>();
    if (!walker) {
        eng::Log::Error("BaseRoom: visitor {} has no BaseCharacter; one is added", info->name);
        walker = o->AddComponent<BaseCharacter>();
    }
    PlaceSpawned(o, walker);
    walker->Initialize();
    if (!cameraTarget_) return;
    // These follow Initialize so that the arrival's state is the last one set; None in both keeps
    // it standing instead of walking off.
    walker->SetReservedState(BaseCharacterState::None);
    walker->SetCurState(BaseCharacterState::None);
    if (auto* spot = visitorTransform.get()) {
        o->GetTransform()->SetPosition(spot->Position());
        walker->SetHeading(spot->Right());
    }
    SetCameraTarget(o);
    // The camera is placed directly because the lock set below stops Update from easing it there.
    if (auto* cam = baseRoomCamera.get()) {
        cam->GetTransform()->SetPosition(cameraTargetPosition);
        cam->orthographicSize = ARRIVAL_ZOOM;
    }
    cameraLock = true;
}

// Ends an arrival either way. Joining sends the visitor walking and fires the confetti 8 units
// above it; declining destroys it and eases the camera back to the opening view. The lock is
// released first, so the camera is freed even when no such visitor exists.
void BaseRoom::JoinVisitor(int id, bool join) {
    cameraLock = false;
    eng::SceneObject* o = Visitor(id);
    if (join) {
        if (!o) return;
        if (auto* walker = o->GetComponent<BaseCharacter>())
            walker->SetState(BaseCharacterState::Idle, BaseCharacterState::Walk, 2);
        if (auto* confetti = confettiParticle.get()) {
            confetti->GetTransform()->SetPosition(o->GetTransform()->Position() + glm::vec3(0, 8, 0));
            confetti->Owner()->SetActive(true);
            confetti->Play();
        }
        return;
    }
    if (o) Owner()->GetScene()->Destroy(o);
    // Dropping the entry keeps VisitorCount right and lets the same id be generated again later.
    visitors.erase(id);
    cameraTargetZoom = cameraInitZoom;
    cameraTargetPosition = cameraInitPosition;
}

// Falls back to the room's own position when there are no areas or the chosen slot is empty, so a
// spawned walker always gets a place. Destinations are raised by 0.2 in y.
glm::vec3 BaseRoom::GetAreaRandomPosition() const {
    if (areas.empty()) return GetTransform()->Position();
    const int i = GameRandom::Range(0, static_cast<int>(areas.size()) - 1);
    const auto* area = areas[static_cast<size_t>(i)].get();
    if (!area) return GetTransform()->Position();
    return area->GetRandomDestination() + glm::vec3(0, 0.2f, 0);
}

// Eases by a fixed share per call, not by elapsed time. The position covers 0.3 of the remaining
// way each time, so a gap of 10 units falls below ARRIVED after about 13 updates.
void BaseRoom::Update() {
    if (cameraLock || !initialized) return;
    auto* cam = baseRoomCamera.get();
    if (!cam) return;
    auto* t = cam->GetTransform();
    cam->orthographicSize = SmoothStep(cam->orthographicSize, cameraTargetZoom, EASE);
    t->SetPosition(SlerpPosition(t->Position(), cameraTargetPosition, EASE));
    if (cameraTarget) {
        if (glm::length(t->Position() - cameraTargetPosition) >= ARRIVED) return;
        // GenerateItem goes first because it shows the hidden place on which CreateEffect then
        // plays the animation. A target without a BaseItem simply ends the flight.
        if (auto* item = cameraTarget->GetComponent<BaseItem>()) {
            item->GenerateItem();
            item->CreateEffect();
        }
        cameraTarget = nullptr;
        return;
    }
    CameraInput();
    cameraTargetZoom = std::clamp(cameraTargetZoom, minZoom, maxZoom);
}

glm::vec3 BaseRoom::FloorMoveForPixels(glm::vec2 px, float size) const {
    // The camera moves on its floor plane (local x and z, y kept); an
    // orthographic view shifts on screen by the part of the move across the
    // view, so solve for the floor move whose image is px at this size.
    const auto* cam = baseRoomCamera.get();
    if (!cam) return {0, 0, 0};
    const auto* t = cam->GetTransform();
    const auto* parent = t->Parent();
    // The view's right and up axes are taken into the parent's space, since the returned move is
    // added to a parent-relative target.
    const glm::vec3 r = parent ? parent->InverseTransformDirection(t->Right()) : t->Right();
    const glm::vec3 u = parent ? parent->InverseTransformDirection(t->Up()) : t->Up();
    // At least 1, so that a viewport without height cannot cause a division by zero.
    const float h = static_cast<float>(std::max(1, cam->PixelViewport().h));
    // The view is 2 * size units high over h pixels: at size 40 and 800 pixels, one pixel is 0.1
    // units and a 50 pixel drag is 5 units.
    const glm::vec2 want = px * (2 * size / h);
    const float det = r.x * u.z - r.z * u.x;
    // Zero when the two axes fall on one line of the floor, as when the camera looks level along
    // it; no floor move can then match the pixels.
    if (std::abs(det) < 1e-6f) return {0, 0, 0};
    // Cramer's rule for r.x * x + r.z * z = want.x and u.x * x + u.z * z = want.y. Looking
    // straight down, with right along x and up along z, a wanted (5, 2) gives (5, 0, 2).
    return {(want.x * u.z - want.y * r.z) / det, 0, (r.x * want.y - u.x * want.x) / det};
}

// With the default borders a local x of 25 is held at 20, while y passes through unchanged. The
// camera must be set: it is used here and in LocalTarget unchecked, and the callers test it first.
void BaseRoom::SetLocalTarget(glm::vec3 local) {
    local.x = std::clamp(local.x, minBorderX, maxBorderX);
    local.z = std::clamp(local.z, minBorderZ, maxBorderZ);
    const auto* parent = baseRoomCamera->GetTransform()->Parent();
    cameraTargetPosition = (parent ? parent->Position() : glm::vec3(0)) + local;
}

glm::vec3 BaseRoom::LocalTarget() const {
    const auto* parent = baseRoomCamera->GetTransform()->Parent();
    return cameraTargetPosition - (parent ? parent->Position() : glm::vec3(0));
}

// Two fingers pinch; any other count above zero pans with the first finger. The previous positions
// and the zoom flag carry a gesture from one update to the next.
void BaseRoom::CameraInput() {
    const int count = eng::Input::touchCount();
    if (count == 0) return;
    auto* cam = baseRoomCamera.get();
    if (count == 2) {
        const eng::Touch a = eng::Input::GetTouch(0), b = eng::Input::GetTouch(1);
        // A fresh finger starts a new pinch too, so one gesture never measures from the last.
        if (!zoom || a.phase == eng::TouchPhase::Began || b.phase == eng::TouchPhase::Began) {
            zoom = true;
            prevTouchPosition = a.position;
            prevTouchPosition2 = b.position;
        }
        // On the first update of a pinch d equals d0, so the zoom does not change until the
        // fingers move.
        const float d = glm::length(a.position - b.position);
        const float d0 = glm::length(prevTouchPosition - prevTouchPosition2);
        prevTouchPosition = a.position;
        prevTouchPosition2 = b.position;
        // The point between the fingers stays where it is on screen as the view closes in or opens out.
        const float before = std::clamp(cameraTargetZoom, minZoom, maxZoom);
        // Fingers spreading by 50 pixels give 50 * -0.1 = -5, taking the zoom from 40 to 35, which
        // is closer in.
        cameraTargetZoom = std::clamp(cameraTargetZoom + (d - d0) * PINCH_ZOOM_PER_PIXEL, minZoom, maxZoom);
        const eng::PixelRect vp = cam->PixelViewport();
        // The viewport's y is flipped to match the touches: with a screen height of 1000, vp.y of
        // 100 and vp.h of 600, the centre lies at 900 - 300 = 600.
        const glm::vec2 centre{static_cast<float>(vp.x) + static_cast<float>(vp.w) * 0.5f,
                               static_cast<float>(eng::Screen::height() - vp.y) - static_cast<float>(vp.h) * 0.5f};
        const glm::vec2 offset = (a.position + b.position) * 0.5f - centre;
        // A point 100 pixels off centre in an 800 pixel high view lies 10 units out at size 40 but
        // 8.75 at size 35, so a camera looking straight down moves 1.25 units towards it.
        SetLocalTarget(LocalTarget() + FloorMoveForPixels(offset, before) -
                       FloorMoveForPixels(offset, cameraTargetZoom));
        return;
    }
    const eng::Touch touch = eng::Input::GetTouch(0);
    // After a pinch the remaining finger starts afresh, as it may not be the one whose position
    // was stored, and the view would jump by the gap between them.
    if (zoom || touch.phase == eng::TouchPhase::Began) {
        zoom = false;
        prevTouchPosition = touch.position;
    }
    if (touch.phase != eng::TouchPhase::Moved) return;
    // The floor follows the finger: the move is taken from where the view is
    // going, not from where its easing has got to, so a drag of N pixels moves
    // the view N pixels.
    PanByPixels(touch.position - prevTouchPosition);
    prevTouchPosition = touch.position;
}

// Has its own guards because it can be called from outside Update. The move is subtracted: the
// camera goes against the finger so that the floor goes with it.
void BaseRoom::PanByPixels(glm::vec2 delta) {
    if (cameraLock || !initialized || !baseRoomCamera) return;
    SetLocalTarget(LocalTarget() - FloorMoveForPixels(delta, std::clamp(cameraTargetZoom, minZoom, maxZoom)));
}
