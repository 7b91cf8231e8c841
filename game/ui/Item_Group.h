#pragma once
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class Item_Stage;
class UIStageGroupPopup;

/// A group's name, found by the group's picture (the stage table's background name).
struct GroupName {
    std::string bg;    ///< the group's picture (the stage table's background name, under "Image/GroupUIBG/")
    std::string name;  ///< the name shown for the group with that picture
    void Describe(eng::Fields& f);
};

/// One group of the stage list: the group's picture and name, and one item per stage.
class Item_Group : public eng::Component {
    RH_COMPONENT(Item_Group)
public:
    void Describe(eng::Fields& f) override;
    /// Builds the items the first time, refreshes them afterwards.
    void SetInfo(int groupNo);

    int GroupNo() const { return groupNo; }
    const std::vector<eng::Ref<Item_Stage>>& Items() const { return item_Stages; }
    eng::Ref<UIStageGroupPopup> owner;

private:
    /// the group's picture
    eng::Ref<eng::Image> image_Bg;
    eng::Ref<eng::Text> text_Name;         ///< the group's name ("GROUP n" when groupNames has none for its picture)
    std::vector<GroupName> groupNames;     ///< the names of the groups, by their picture
    eng::Ref<eng::Transform> tr_content;   ///< where the stage items go (the item itself when unset)
    eng::Asset<eng::Template> item_Stage;  ///< the template of one stage's item
    int groupNo = 1;
    std::vector<eng::Ref<Item_Stage>> item_Stages;
};
