/*
 * Keeps a pooled health bar over its target. Initialize sets the canvas that positioning needs,
 * Show binds a target and fill ratio, and LateUpdate follows the target until it is gone, then
 * returns the bar.
 */
#include "game/ui/Item_Hp.h"

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISpace.h"

void Item_Hp::Describe(eng::Fields& f) {
    f("m_offset", m_offset);
    f("m_slider", m_slider);
}

void Item_Hp::Initialize(eng::Canvas* canvas) {
    m_canvas = canvas;
    rectTransform = Owner()->GetComponent<eng::RectTransform>();
    // A template cannot name an image's kind ("type" names the component there).
    if (auto* s = m_slider.get()) s->type = eng::ImageType::Filled;
}

void Item_Hp::Show(eng::SceneObject* target, float ratio) {
    m_target = target;
    // The id is stored separately because ReturnHP still needs it once the target reference is
    // empty.
    m_targetInstanceID = target ? target->GetInstanceID() : 0;
    hp = ratio;
    if (auto* s = m_slider.get()) s->fillAmount = ratio;
    // Placed before it is activated, so the bar does not appear where its previous target was.
    SetPosition();
    Owner()->SetActive(true);
}

void Item_Hp::LateUpdate() {
    // The enemy went away without giving the bar back: the bar goes back by itself.
    if (!m_target) {
        if (auto* ui = UIManager::instance()) ui->ReturnHP(m_targetInstanceID, this);
        return;
    }
    SetPosition();
}

void Item_Hp::SetPosition() {
    auto* target = m_target.get();
    if (!target) return;
    GetTransform()->SetPosition(UISpace::WorldToUIWorldSpace(eng::Camera::main(), m_canvas.get(),
                                                             target->GetTransform()->Position(), 0, m_offset));
}
