/*
 * Flies a pooled piece in two eased legs, from the start to the burst point and on to the end.
 * Initialize must supply the canvas before Show can convert scene points. Show resets the clocks
 * and sets the flag that lets Update run; Land clears it, settles the gold and returns the piece.
 */
#include "game/ui/Item_Drop.h"

#include <glm/common.hpp>

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISpace.h"
#include "game/ui/UITextManager.h"

void Item_Drop::Describe(eng::Fields& f) {
    f("m_gold", m_gold);
    f("m_dropAnimation01", m_dropAnimation01);
    f("m_time01", m_time01);
    f("m_dropAnimation02", m_dropAnimation02);
    f("m_time02", m_time02);
}

void Item_Drop::Initialize(eng::Canvas* canvas) {
    m_uiCanvas = canvas;
    rectTransform = Owner()->GetComponent<eng::RectTransform>();
}

void Item_Drop::Place(glm::vec2 p) {
    auto* t = GetTransform();
    t->SetPosition({p.x, p.y, t->Position().z});
    glm::vec3 local = t->LocalPosition();
    local.z = 0;
    t->SetLocalPosition(local);
}

void Item_Drop::Show(ItemType type, glm::vec3 start01, glm::vec3 start02, glm::vec3 end, int addValue, int index,
                     bool isUI) {
    start = false;
    itemType = type;
    if (auto* g = m_gold.get()) g->SetActive(type == ItemType::Gold);
    m_curTime01 = m_curTime02 = 0;
    // Only the two start points are converted; the end point is used as given in both cases.
    if (!isUI) {
        start01 = UISpace::WorldToUIWorldSpace(eng::Camera::main(), m_uiCanvas.get(), start01);
        start02 = UISpace::WorldToUIWorldSpace(eng::Camera::main(), m_uiCanvas.get(), start02);
    }
    startPosition01 = start01;
    startPosition02 = start02;
    endPosition = end;
    Place(startPosition01);
    m_addValue = addValue;
    m_time01_01 = m_time01;
    // Each index adds 0.03 seconds to the second leg, so pieces shown together land in turn: with
    // m_time02 at 1, index 5 takes 1.15 seconds.
    m_time02_01 = m_time02 + static_cast<float>(index) * 0.03f;
    Owner()->SetActive(true);
    start = true;
}

void Item_Drop::Update() {
    if (!start) return;
    const float dt = eng::Time::DeltaTime();
    if (m_curTime01 < m_time01_01) {
        m_curTime01 += dt;
        const float t = m_time01_01 > 0 ? glm::min(m_curTime01 / m_time01_01, 1.0f) : 1.0f;
        Place(glm::mix(startPosition01, startPosition02, m_dropAnimation01.Evaluate(t)));
        return;
    }
    m_curTime02 += dt;
    // A zero duration counts as finished instead of dividing by zero, and the cap stops a long
    // frame from overshooting.
    const float t = m_time02_01 > 0 ? glm::min(m_curTime02 / m_time02_01, 1.0f) : 1.0f;
    Place(glm::mix(startPosition02, endPosition, m_dropAnimation02.Evaluate(t)));
    if (m_curTime02 < m_time02_01) return;
    Land();
}

void Item_Drop::Land() {
    // A second call does nothing, so the gold is settled once per flight.
    if (!start) return;
    start = false;
    if (itemType == ItemType::Gold) {
        if (!credited)
            UserDataManager::instance()->AddGoldDrop(m_addValue);
        else if (auto* text = UIManager::instance()->UiTextManager())
            text->ShowHeldGold(m_addValue);
    }
    // Cleared before the piece goes back, so its next flight does not inherit the flag.
    credited = false;
    UIManager::instance()->ReturnDropItem(this);
}
