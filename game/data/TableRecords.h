#pragma once
#include <string>

#include "game/base/Enums.h"

namespace eng {
class Fields;
}

// Each row describes its columns in the order they are checked.

/// One stage row. stageNoB is the number of the stage's template.
struct TableStageInfo {
    int mode = 0;
    int group = 0;
    int index = 0;
    int stageNoA = 0;
    int stageNoB = 0;
    std::string bg;  ///< group picture, "Image/GroupUIBG/{bg}"

    void Describe(eng::Fields& f);
};

/// One step of the clear-reward track; index 0 stands for "nothing left".
struct TableRewardInfo {
    int index = 0;
    ItemType itemType = ItemType::None;
    int id = 0;  ///< character id, punch id or sub item index
    int getStep = 0;

    void Describe(eng::Fields& f);
};

/// getType: 1 owned from the start, 2 buyable once its reward step is reached, 3 buyable at once.
struct TableChInfo {
    int id = 0;
    std::string name;   ///< "Prefab/Character/{name}"
    std::string image;  ///< "Image/Character/{image}"
    int getType = 0;
    PriceType priceType = PriceType::None;
    int price = 0;

    void Describe(eng::Fields& f);
};

struct TablePunchInfo {
    int id = 0;
    std::string name;       ///< launched weapon, "Prefab/Weapon/{name}"
    std::string punchName;  ///< held punch, "Prefab/Punch/{punchName}"
    std::string image;      ///< "Image/Punch/{image}"
    int getType = 0;
    PriceType priceType = PriceType::None;
    int price = 0;

    void Describe(eng::Fields& f);
};

/// A base-room item; its type and index are the keys it is stored under.
struct TableBaseItemInfo {
    std::string name;   ///< "Prefab/Base/MainObject/{name}" or ".../SubObject/{name}"
    std::string image;  ///< "Image/SubObject/{image}" for sub items
    PriceType priceType = PriceType::None;
    int price = 0;
};

struct TableVisitorInfo {
    int id = 0;
    std::string name;   ///< "Prefab/Character/Visitor/{name}"
    std::string image;  ///< "Image/Visitor/{image}"
    int rewardGold = 0;

    void Describe(eng::Fields& f);
};
