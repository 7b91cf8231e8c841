#include "game/ui/Item_Group.h"

#include <fmt/format.h>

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

void Item_Group::Describe(eng::Fields& f) {
    f("image_Bg", image_Bg);
    f("tr_content", tr_content);
    f("item_Stage", item_Stage);
}

void Item_Group::SetInfo(int no) {
    groupNo = no;
    std::erase_if(item_Stages, [](const eng::Ref<Item_Stage>& r) { return !r; });
    if (!item_Stages.empty()) {
        for (auto& item : item_Stages) item->SetInfo(item->StageNo());
        return;
    }
    const int mode = StageManager::instance()->Run().CurrentModeNo;
    auto* tables = TableManager::instance();
    UIShow::Sprite(image_Bg.get(), fmt::format("Image/GroupUIBG/{}", tables->GetGroupBg(mode, no)));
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
