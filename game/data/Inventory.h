#pragma once
#include <vector>

#include "game/base/Enums.h"
#include "game/data/UserRecords.h"

class TableManager;
struct TableVisitorInfo;

/// What gold buys: the inventory's characters and punches, the base room's objects.
enum class Goods { Ch, Punch, BaseMain, BaseSub };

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
    bool Owns(Goods goods, int id) const;
    /// Adds bought goods; a character or punch is equipped too. Answers the item
    /// kind the reward track knows it by (None for the base room's main objects).
    ItemType Take(Goods goods, int id);
    /// A given character or punch: owned and equipped; clearMark takes its "new" mark off.
    void Grant(ItemType itemType, int id, bool clearMark);
    bool HasNoti(ItemType itemType, int id) const;

    bool AddMainBaseItem(int id);
    bool AddSubBaseItem(int id);
    bool HasMainBaseItem(int id) const;
    bool HasSubBaseItem(int id) const;
    bool AddVisitor(int id);
    bool HasVisitor(int id) const;
    bool IsRemainVisitor(const std::vector<TableVisitorInfo>& visitors) const;
    /// The next uninvited visitor after the last one shown, wrapping, made the
    /// last one shown; -1 (nothing changed) if none is left.
    int NextVisitor(const std::vector<TableVisitorInfo>& visitors);
    void ResetBase();
    /// Clamps the loaded last visitor and equips 1 for an id no table row has, logging each.
    void KeepInRange(const TableManager* tables);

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
