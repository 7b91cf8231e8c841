#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}
class Item_Group;

/// The stage list of one mode: a row per group, built afresh each time the
/// list opens and destroyed when it closes.
class UIStageGroupPopup : public eng::Component {
    RH_COMPONENT(UIStageGroupPopup)
public:
    void Describe(eng::Fields& f) override;

    /// Fills the list for a mode; the caller has shown it and made the mode current.
    void Open(int mode);
    void SetStageList();
    void RefreshStageList();
    /// Starts a chosen stage; the lobby reopens this list when the player comes back.
    void SelectStage(int stageNo);
    void Close_OnClick();

    const std::vector<eng::Ref<Item_Group>>& Groups() const { return item_Groups; }
    int StageMode() const { return stageMode; }

protected:
    void OnDisable() override;

private:
    /// the mode's title, as the mode view names it
    eng::Ref<eng::Text> text_Title;
    eng::Ref<eng::Text> text_StageCount;   ///< stages cleared out of the mode's stages, "cleared/all"
    eng::Ref<eng::Text> text_StarCount;    ///< the stars earned in the mode
    eng::Ref<eng::Transform> tr_content;   ///< the list the group rows go in
    eng::Asset<eng::Template> item_Group;  ///< the template of one group's row
    std::vector<eng::Ref<Item_Group>> item_Groups;
    int stageMode = 1;
};
