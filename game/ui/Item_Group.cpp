/*
 * Fills one group of the stage list. The first SetInfo looks up the current mode and group in the
 * tables and builds the picture, the name and one item per stage; later calls only refresh those
 * items, each with the stage number it already holds.
 */
#include "game/ui/Item_Group.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/TableManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/Item_Stage.h"
#include "game/ui/UIShow.h"

void GroupName::Describe(eng::Fields& f) {
    f("bg", bg);
    f("name", name);
}

void Item_Group::Describe(eng::Fields& f) {
    f("image_Bg", image_Bg);
    f("text_Name", text_Name);
    f("groupNames", groupNames);
    f("tr_content", tr_content);
    f("item_Stage", item_Stage);
}

void Item_Group::SetInfo(int no) {
    groupNo = no;
    // References to items that no longer exist are dropped first, so a group that has lost them
    // all is built again instead of refreshing nothing.
    std::erase_if(item_Stages, [](const eng::Ref<Item_Stage>& r) { return !r; });
    if (!item_Stages.empty()) {
        for (auto& item : item_Stages) item->SetInfo(item->StageNo());
        return;
    }
    const int mode = StageManager::instance()->Run().CurrentModeNo;
    auto* tables = TableManager::instance();
    const std::string bg = tables->GetGroupBg(mode, no);
    UIShow::Sprite(image_Bg.get(), fmt::format("Image/GroupUIBG/{}", bg));
    const auto named =
        std::find_if(groupNames.begin(), groupNames.end(), [&](const GroupName& g) { return g.bg == bg; });
    if (named == groupNames.end() && text_Name) eng::Log::Warning("Item_Group: no name for the group picture {}", bg);
    // Without a matching picture the number stands in for the name: group 3 reads "GROUP 3".
    UIShow::Text(text_Name.get(), named != groupNames.end() ? named->name : fmt::format("GROUP {}", no));
    eng::SceneObject* parent = tr_content ? tr_content->Owner() : Owner();
    for (int stageNo : tables->GetModeGroupStageIndexs(mode, no)) {
        auto* item = UIShow::ListItem<Item_Stage>(item_Stage.get(), parent);
        if (!item) {
            eng::Log::Error("Item_Group: no stage item to build");
            return;
        }
        item->owner = owner;
        item->SetInfo(stageNo);
        item_Stages.push_back(item);
    }
}
