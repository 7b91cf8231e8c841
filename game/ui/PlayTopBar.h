#pragma once
#include <vector>

#include "engine/base/Object.h"

namespace eng {
class Fields;
class RectTransform;
class SceneObject;
}  // namespace eng
class UIItem;
class UIItemPopup;

/// What the play screen offers while a stage is played: the skip and replay
/// buttons and the drill item bar with its popup.
class PlayTopBar {
public:
    void Describe(eng::Fields& f);
    /// A new stage: the buttons and the item popup hidden, the item bar shown and refreshed.
    void Reset();
    /// Skip and replay; a daily stage is not skipped, so it shows replay alone.
    void ShowSkip(bool show);
    void ShowItems(bool show);
    /// The share of the screen's height the bar covers from the top (at most half).
    float Share() const;

private:
    eng::Ref<eng::SceneObject> m_Item;               ///< the item area, hidden while a result shows
    eng::Ref<eng::SceneObject> uiButtonSkipStage;    ///< skip button shown during play
    eng::Ref<eng::SceneObject> uiButtonRePlayStage;  ///< replay button shown during play
    eng::Ref<UIItem> uiItem;                         ///< the drill item bar
    eng::Ref<UIItemPopup> uiItemPopup;               ///< the drill item's offer popup
    /// The pieces of the bar along the top (buttons, caption, launch icons); the stage shows below them.
    std::vector<eng::Ref<eng::RectTransform>> m_topBar;
};
