#include "game/ui/PlayTopBar.h"

#include <algorithm>
#include <glm/vec3.hpp>

#include "engine/content/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIItem.h"
#include "game/ui/UIItemPopup.h"
#include "game/ui/UIShow.h"

void PlayTopBar::Describe(eng::Fields& f) {
    f("m_Item", m_Item);
    f("uiButtonSkipStage", uiButtonSkipStage);
    f("uiButtonRePlayStage", uiButtonRePlayStage);
    f("uiItem", uiItem);
    f("uiItemPopup", uiItemPopup);
    f("m_topBar", m_topBar);
}

void PlayTopBar::Reset() {
    UIShow::Set(uiButtonSkipStage, false);
    UIShow::Set(uiButtonRePlayStage, false);
    UIShow::Set(uiItemPopup.get(), false);
    UIShow::Set(m_Item, true);
    UIShow::Set(uiItem.get(), true);
    if (auto* item = uiItem.get()) item->SetInfo();
}

void PlayTopBar::ShowSkip(bool show) {
    // A daily stage is not skipped: the day counts only when it is cleared.
    UIShow::Set(uiButtonSkipStage, show && !StageManager::instance()->IsDaily());
    UIShow::Set(uiButtonRePlayStage, show);
}

void PlayTopBar::ShowItems(bool show) {
    UIShow::Set(m_Item, show);
}

float PlayTopBar::Share() const {
    const int h = eng::Screen::height();
    if (h <= 0) return 0;
    // The canvas's world space is screen pixels from the bottom-left. A hidden
    // piece is not laid out, so only those shown count (the launch icons' row,
    // always there, is the lowest).
    float bottom = static_cast<float>(h);
    for (const auto& piece : m_topBar) {
        if (!piece || !piece->Owner()->ActiveInHierarchy()) continue;
        glm::vec3 corners[4];
        piece->GetWorldCorners(corners);
        bottom = std::min(bottom, std::min(corners[0].y, corners[3].y));
    }
    return std::clamp(1 - bottom / static_cast<float>(h), 0.0f, 0.5f);
}
