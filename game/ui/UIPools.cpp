/*
 * Lends out health bars and flying items from two pools and takes them back for reuse. Init sets
 * how each pool makes an item and fills the flying ones; MakeBars fills the bars later. A bar on
 * show is also recorded under its target's instance ID, so repeated calls for one target update
 * the same bar, and ReturnHP must undo both the loan and the record.
 */
#include "game/ui/UIPools.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/Item_Drop.h"
#include "game/ui/Item_Hp.h"
#include "game/ui/UITextManager.h"

void UIPools::Describe(eng::Fields& f) {
    f("m_itemTransform", m_itemTransform);
    f("m_hpItem", m_hpItem);
    f("m_dropItem", m_dropItem);
    f("m_trGold", m_trGold);
    f("dropItemCount", dropItemCount);
    f("hpItemCount", hpItemCount);
}

void UIPools::Init(eng::SceneObject* home, eng::Canvas* canvas, UITextManager* text) {
    home_ = home;
    canvas_ = canvas;
    text_ = text;
    // The makers have to be set before Grow, which needs them to create items.
    m_dropItemList.SetMaker([this] { return MakePoolItem<Item_Drop>(m_dropItem.get(), "flying item"); });
    m_hpList.SetMaker([this] { return MakePoolItem<Item_Hp>(m_hpItem.get(), "health bar"); });
    m_dropItemList.Grow(dropItemCount);
}

void UIPools::MakeBars() {
    m_hpList.Grow(hpItemCount);
}

template <class T>
T* UIPools::MakePoolItem(const eng::Template* t, const char* what) {
    // Without an item parent in the scene, the pieces hang under the UI root itself.
    eng::SceneObject* parent = m_itemTransform ? m_itemTransform->Owner() : home_.get();
    if (!t) return nullptr;
    eng::SceneObject* o = eng::Instantiate(*t, parent);
    auto* item = o ? o->GetComponent<T>() : nullptr;
    if (!item) {
        eng::Log::Error("UIManager: the {} template has no {}", what, T::StaticTypeName());
        return nullptr;
    }
    item->Initialize(canvas_.get());
    o->SetActive(false);
    return item;
}

Item_Hp* UIPools::ShowHP(eng::SceneObject* target, float ratio) {
    // Once a result is up the bars are gone: none comes back over the panels.
    if (!target || StageManager::instance()->Run().StageResult) return nullptr;
    const int key = target->GetInstanceID();
    // A record whose bar no longer exists counts as missing; a new bar is taken and replaces it
    // below.
    if (auto it = m_showHpDictionary.find(key); it != m_showHpDictionary.end() && it->second) {
        it->second->Show(target, ratio);
        return it->second.get();
    }
    Item_Hp* item = m_hpList.Take();
    if (!item) return nullptr;
    item->Show(target, ratio);
    m_showHpDictionary[key] = item;
    return item;
}

void UIPools::ReturnHP(int instanceID, Item_Hp* item_Hp) {
    m_hpList.Return(item_Hp);
    m_showHpDictionary.erase(instanceID);
}

eng::Component* UIPools::ShowHealthBar(eng::SceneObject* target, float ratio) {
    return ShowHP(target, ratio);
}

void UIPools::ReturnHealthBar(int instanceID, eng::Component* bar) {
    // The cast is unchecked, so the bar must be one that ShowHealthBar handed out.
    ReturnHP(instanceID, static_cast<Item_Hp*>(bar));
}

void UIPools::ReturnAllHP() {
    // The loop walks a copy because ReturnHP erases from the dictionary, which would invalidate
    // the iterator in use.
    for (auto& [id, bar] : std::map<int, eng::Ref<Item_Hp>>(m_showHpDictionary)) ReturnHP(id, bar.get());
    m_showHpDictionary.clear();
}

void UIPools::ReturnStagePieces() {
    ReturnAllHP();
    // A gold piece still flying lands at once: its gold is the player's either way.
    if (auto* home = home_.get())
        for (auto* drop : home->GetComponentsInChildren<Item_Drop>(false)) drop->Land();
}

void UIPools::DropItem(ItemType itemType, glm::vec3 startPosition_01, glm::vec3 startPosition_02, int addGold,
                       int index, bool isUI, bool credited) {
    Item_Drop* item = m_dropItemList.Take();
    if (!item) {
        // No template to fly: the gold still reaches the player.
        if (itemType != ItemType::Gold) return;
        // For 10 gold not yet credited, 10 is added to the player's data; if already credited,
        // only the counter is told, so it is not paid twice.
        if (!credited)
            UserDataManager::instance()->AddGoldDrop(addGold);
        else if (auto* text = text_.get())
            text->ShowHeldGold(addGold);
        return;
    }
    // Gold flies to the counter's coin; other items, or a scene without the coin, get the origin
    // as their end point.
    const glm::vec3 end = itemType == ItemType::Gold && m_trGold ? m_trGold->Position() : glm::vec3(0, 0, 0);
    item->Show(itemType, startPosition_01, startPosition_02, end, addGold, index, isUI);
    // Written on every use, so a reused piece does not keep the flag from its last flight.
    item->credited = credited && itemType == ItemType::Gold;
}

void UIPools::ReturnDropItem(Item_Drop* item_Drop) {
    m_dropItemList.Return(item_Drop);
}
