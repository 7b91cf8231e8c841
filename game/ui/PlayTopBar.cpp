#include "game/ui/PlayTopBar.h"

#include "engine/content/Fields.h"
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
