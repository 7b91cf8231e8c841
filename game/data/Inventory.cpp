/*
 * Answers and changes what the player owns, on plain id lists in two records: items for
 * characters, punches, equipment and "new" marks, and base for the room's objects and visitors.
 * The adders go through AddUnique, which keeps an id from being listed twice and reports whether
 * the list grew. Owns and Take map a kind of goods to the right list, and Take passes characters
 * and punches on to Grant, which adds and equips them.
 */
#include "game/data/Inventory.h"

#include <algorithm>
#include <limits>

#include "game/data/SavedRange.h"
#include "game/data/TableManager.h"
#include "game/data/TableRecords.h"

namespace idlist {

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool AddUnique(std::vector<int>& list, int id) {
    if (Contains(list, id)) return false;
    list.push_back(id);
    return true;
}

void RemoveFirst(std::vector<int>& list, int id) {
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

}  // namespace idlist

using idlist::AddUnique;
using idlist::Contains;

bool Inventory::AddCharacter(int id) {
    return AddUnique(items.chList, id);
}
bool Inventory::AddPunch(int id) {
    return AddUnique(items.punchList, id);
}
bool Inventory::IsHaveCh(int id) const {
    return Contains(items.chList, id);
}
bool Inventory::IsHavePunch(int id) const {
    return Contains(items.punchList, id);
}

void Inventory::Equip(ItemType itemType, int id) {
    if (itemType == ItemType::Ch) items.equipChId = id;
    if (itemType == ItemType::Punch) items.equipPunchId = id;
}

// The one place that maps an item type to its list of marks for writing. Null means the type
// carries no marks, and AddNoti and RemoveNoti then answer false.
std::vector<int>* Inventory::NotiList(ItemType itemType) {
    if (itemType == ItemType::Ch) return &items.chNotiList;
    if (itemType == ItemType::Punch) return &items.punchNotiList;
    return nullptr;
}

bool Inventory::AddNoti(ItemType itemType, int id) {
    std::vector<int>* list = NotiList(itemType);
    return list && AddUnique(*list, id);
}

// True only says that the type has a list; it is also returned when the id was not on it.
bool Inventory::RemoveNoti(ItemType itemType, int id) {
    std::vector<int>* list = NotiList(itemType);
    if (!list) return false;
    if (id == 0)
        list->clear();
    else
        std::erase(*list, id);
    return true;
}

// The equipped ids go back to 1 but the owned lists end up empty, so IsHaveCh(1) is false until id
// 1 is added again. The "new" marks are left as they are.
void Inventory::ResetItems() {
    items.equipChId = 1;
    items.equipPunchId = 1;
    items.chList.clear();
    items.punchList.clear();
}

bool Inventory::Owns(Goods goods, int id) const {
    switch (goods) {
        case Goods::Ch:
            return IsHaveCh(id);
        case Goods::Punch:
            return IsHavePunch(id);
        case Goods::BaseMain:
            return HasMainBaseItem(id);
        case Goods::BaseSub:
            return HasSubBaseItem(id);
    }
    // Reached only by a value outside the four goods, which counts as owned.
    return true;
}

ItemType Inventory::Take(Goods goods, int id) {
    switch (goods) {
        case Goods::Ch:
            // Passing false leaves a "new" mark on the bought item in place.
            Grant(ItemType::Ch, id, false);
            return ItemType::Ch;
        case Goods::Punch:
            Grant(ItemType::Punch, id, false);
            return ItemType::Punch;
        case Goods::BaseMain:
            AddMainBaseItem(id);
            return ItemType::None;
        case Goods::BaseSub:
            AddSubBaseItem(id);
            return ItemType::BaseSub;
    }
    return ItemType::None;
}

// Equips the item even if it was owned already. Types other than characters and punches return
// before anything is changed.
void Inventory::Grant(ItemType itemType, int id, bool clearMark) {
    if (itemType == ItemType::Ch)
        AddCharacter(id);
    else if (itemType == ItemType::Punch)
        AddPunch(id);
    else
        return;
    if (clearMark) RemoveNoti(itemType, id);
    Equip(itemType, id);
}

bool Inventory::HasNoti(ItemType itemType, int id) const {
    if (itemType == ItemType::Ch) return Contains(items.chNotiList, id);
    if (itemType == ItemType::Punch) return Contains(items.punchNotiList, id);
    return false;
}

bool Inventory::AddMainBaseItem(int id) {
    return AddUnique(base.mainObjectList, id);
}
bool Inventory::AddSubBaseItem(int id) {
    return AddUnique(base.subObjectList, id);
}
bool Inventory::HasMainBaseItem(int id) const {
    return Contains(base.mainObjectList, id);
}
bool Inventory::HasSubBaseItem(int id) const {
    return Contains(base.subObjectList, id);
}
bool Inventory::AddVisitor(int id) {
    return AddUnique(base.visitorList, id);
}

bool Inventory::HasVisitor(int id) const {
    return Contains(base.visitorList, id);
}

bool Inventory::IsRemainVisitor(const std::vector<TableVisitorInfo>& visitors) const {
    return std::any_of(visitors.begin(), visitors.end(),
                       [&](const TableVisitorInfo& v) { return !Contains(base.visitorList, v.id); });
}

// Picks the first waiting id above lastVisitorId, in the order of the given rows, or the first
// waiting one if none is higher. With rows 1 to 5 and visitor 2 already in visitorList, a last
// shown 3 gives 4, and a last shown 5 wraps to 1. Only lastVisitorId changes here; the visitor
// keeps coming up until AddVisitor lists it.
int Inventory::NextVisitor(const std::vector<TableVisitorInfo>& visitors) {
    std::vector<int> waiting;
    for (const auto& v : visitors)
        if (!Contains(base.visitorList, v.id)) waiting.push_back(v.id);
    if (waiting.empty()) return -1;
    const auto next = std::find_if(waiting.begin(), waiting.end(), [&](int id) { return id > base.lastVisitorId; });
    base.lastVisitorId = next != waiting.end() ? *next : waiting.front();
    return base.lastVisitorId;
}

void Inventory::ResetBase() {
    base.lastVisitorId = 0;
    base.mainObjectList.clear();
    base.subObjectList.clear();
    base.visitorList.clear();
}

// Without tables the equipped ids cannot be checked, so only the last visitor is clamped.
void Inventory::KeepInRange(const TableManager* tables) {
    savedrange::Clamp(base.lastVisitorId, 0, std::numeric_limits<int>::max(), "last visitor");
    if (!tables) return;
    savedrange::KnownIdOr1(items.equipChId, tables->ChInfoList(), "character");
    savedrange::KnownIdOr1(items.equipPunchId, tables->PunchInfoList(), "punch");
}
