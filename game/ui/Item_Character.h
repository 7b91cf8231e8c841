/*
 * Adapts a character table row to the shared inventory cell, which reads the stored copy through
 * Kind and Record.
 */
#pragma once
#include "game/data/TableRecords.h"
#include "game/ui/InventoryItem.h"

/// A character's cell on the inventory's characters page.
class Item_Character : public InventoryItem {
    RH_COMPONENT(Item_Character)
public:
    void Describe(eng::Fields& f) override;
    void SetInfo(const TableChInfo& info);

    TableChInfo chInfo;

protected:
    ItemType Kind() const override { return ItemType::Ch; }
    InventoryRecord Record() const override;
};
