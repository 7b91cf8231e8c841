#pragma once
#include <vector>

#include "game/base/Enums.h"
#include "game/data/UserRecords.h"

struct TableVisitorInfo;

/// What the player owns: characters, punches, what is equipped, the "new"
/// marks, and the base room's items and visitors. Changes answer whether the
/// record changed, so the caller saves only then.
class Inventory {
public:
    bool AddCharacter(int id);
    bool AddPunch(int id);
    bool IsHaveCh(int id) const;
    bool IsHavePunch(int id) const;
    void Equip(ItemType itemType, int id);
    bool AddNoti(ItemType itemType, int id);
    /// id 0 clears the whole list; false when the type has no list.
    bool RemoveNoti(ItemType itemType, int id);
    void ResetItems();

    bool AddMainBaseItem(int id);
    bool AddSubBaseItem(int id);
    bool HasSubBaseItem(int id) const;
    bool AddVisitor(int id);
    bool IsRemainVisitor(const std::vector<TableVisitorInfo>& visitors) const;
    /// The next uninvited visitor after the last one shown, wrapping, made the
    /// last one shown; -1 (nothing changed) if none is left.
    int NextVisitor(const std::vector<TableVisitorInfo>& visitors);
    void ResetBase();

    UserItemData items;
    UserBaseItemData base;

private:
    std::vector<int>* NotiList(ItemType itemType);
};

/// Small helpers on the records' id lists.
namespace idlist {
bool Contains(const std::vector<int>& list, int id);
/// Appends id unless present; true when appended.
bool AddUnique(std::vector<int>& list, int id);
void RemoveFirst(std::vector<int>& list, int id);
}  // namespace idlist
