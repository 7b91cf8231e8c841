#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

class Item_Stage;

/// A plain stage list: its items are cleared when it first starts; choosing
/// a stage or closing it only hides it.
class UIStagePopup : public eng::Component {
    RH_COMPONENT(UIStagePopup)
public:
    void Describe(eng::Fields& f) override;
    void Start() override;
    void Close_OnClick();

private:
    /// the list the stage items go in; emptied when the popup starts
    eng::Ref<eng::Transform> tr_content;
    eng::Asset<eng::Template> item_Stage;  ///< the template of one stage's item
    std::vector<eng::Ref<Item_Stage>> item_Stages;
};
