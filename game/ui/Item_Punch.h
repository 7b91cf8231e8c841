/*
 * Fits the shared inventory cell to punches by answering the base's kind and record questions from
 * the cell's own copy of a table row.
 */
#pragma once
#include "game/data/TableRecords.h"
#include "game/ui/InventoryItem.h"

/// A punch's cell on the inventory's punches page.
class Item_Punch : public InventoryItem {
    RH_COMPONENT(Item_Punch)
public:
    void Describe(eng::Fields& f) override;
    void SetInfo(const TablePunchInfo& info);

    TablePunchInfo PunchInfo;

protected:
    ItemType Kind() const override { return ItemType::Punch; }
    InventoryRecord Record() const override;
};
