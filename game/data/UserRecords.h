#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Fields;
}

// The saved records. Each lists its fields once, in stored order, for both
// writing and reading: a stored text keeps its members in this order.

struct UserData {
    int playStage = 0;
    int lastClearStage = 0;
    int gold = 0;
    int allClear = 0;

    template <class Self, class V>
    static void Fields(Self& s, V&& v) {
        v("playStage", s.playStage);
        v("lastClearStage", s.lastClearStage);
        v("gold", s.gold);
        v("allClear", s.allClear);
    }
    void Describe(eng::Fields& f);
};

struct UserItemData {
    int equipChId = 1;
    int equipPunchId = 1;
    std::vector<int> chList;
    std::vector<int> punchList;
    std::vector<int> chNotiList;
    std::vector<int> punchNotiList;

    template <class Self, class V>
    static void Fields(Self& s, V&& v) {
        v("equipChId", s.equipChId);
        v("equipPunchId", s.equipPunchId);
        v("chList", s.chList);
        v("punchList", s.punchList);
        v("chNotiList", s.chNotiList);
        v("punchNotiList", s.punchNotiList);
    }
    void Describe(eng::Fields& f);
};

struct UserBaseItemData {
    int lastVisitorId = 0;
    std::vector<int> mainObjectList;
    std::vector<int> subObjectList;
    std::vector<int> visitorList;

    template <class Self, class V>
    static void Fields(Self& s, V&& v) {
        v("lastVisitorId", s.lastVisitorId);
        v("mainObjectList", s.mainObjectList);
        v("subObjectList", s.subObjectList);
        v("visitorList", s.visitorList);
    }
    void Describe(eng::Fields& f);
};

struct UserRewardStepData {
    int index = 0;  ///< 1 once a first run has set the record up
    int currentStep = 0;
    std::vector<int> chMaxStepList;
    std::vector<int> punchMaxStepList;
    std::vector<int> chUnLockRewardList;
    std::vector<int> punchUnLockRewardList;
    std::vector<int> baseSubItemRewardList;

    template <class Self, class V>
    static void Fields(Self& s, V&& v) {
        v("index", s.index);
        v("currentStep", s.currentStep);
        v("chMaxStepList", s.chMaxStepList);
        v("punchMaxStepList", s.punchMaxStepList);
        v("chUnLockRewardList", s.chUnLockRewardList);
        v("punchUnLockRewardList", s.punchUnLockRewardList);
        v("baseSubItemRewardList", s.baseSubItemRewardList);
    }
    void Describe(eng::Fields& f);
};

/// The daily stages cleared: the days (20270131-style) in order, each with its best
/// stars (0 one star .. 2 three). The streak is read off the days.
struct UserDailyData {
    std::vector<int> days;
    std::vector<int> rates;

    template <class Self, class V>
    static void Fields(Self& s, V&& v) {
        v("days", s.days);
        v("rates", s.rates);
    }
    void Describe(eng::Fields& f);
};

/// Not saved: read from the remote configuration.
struct PlayerConfig {
    int stageTypeBProb = 0;  ///< percent of new players put in stage type B
    std::string ab_experiment_group;
};

/// Compact JSON, fields in the record's order.
template <class R>
std::string ToJson(const R& record);
/// Fills record from text: missing fields keep their values, unknown names are
/// ignored. False (record untouched) when the text is not such a record.
template <class R>
bool FromJson(std::string_view text, R& record);
