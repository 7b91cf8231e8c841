#pragma once
#include <glm/vec3.hpp>
#include <map>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "game/actors/HealthBarsAbove.h"
#include "game/base/Enums.h"
#include "game/ui/Pool.h"

namespace eng {
class Canvas;
class Fields;
class SceneObject;
class Transform;
}  // namespace eng
class Item_Hp;
class Item_Drop;
class UITextManager;

/// The UI root's pools: enemy health bars and flying gold pieces, hidden under
/// one parent and reused, so a clear's shower of gold makes no objects.
class UIPools : public HealthBarsAbove {
public:
    void Describe(eng::Fields& f);

    /// Items are made under home (or the item parent) for canvas; the flying items at once.
    void Init(eng::SceneObject* home, eng::Canvas* canvas, UITextManager* text);
    /// The health bars, made once the tables have loaded.
    void MakeBars();

    /// The target's bar at ratio, reused while it shows; null once a result is up.
    Item_Hp* ShowHP(eng::SceneObject* target, float ratio);
    void ReturnHP(int instanceID, Item_Hp* item_Hp);
    /// Every bar shown goes back to the pool.
    void ReturnAllHP();
    /// Every bar back, and every gold piece still flying lands at once.
    void ReturnStagePieces();
    /// credited: the gold is saved already and the piece only shows it arriving.
    void DropItem(ItemType itemType, glm::vec3 startPosition_01, glm::vec3 startPosition_02, int addGold, int index,
                  bool isUI, bool credited);
    void ReturnDropItem(Item_Drop* item_Drop);

    eng::Component* ShowHealthBar(eng::SceneObject* target, float ratio) override;
    void ReturnHealthBar(int instanceID, eng::Component* bar) override;

private:
    /// One hidden pool item from its template; null (logged) when it has no T.
    template <class T>
    T* MakePoolItem(const eng::Template* t, const char* what);

    eng::Ref<eng::Transform> m_itemTransform;  ///< parent of the pooled health bars and gold pieces
    eng::Asset<eng::Template> m_hpItem;        ///< health bar template (carries `Item_Hp`)
    eng::Asset<eng::Template> m_dropItem;      ///< flying item template (carries `Item_Drop`)
    eng::Ref<eng::Transform> m_trGold;         ///< where gold pieces fly to: the gold counter's coin
    int dropItemCount = 25;                    ///< flying items made up front
    int hpItemCount = 5;                       ///< health bars made at load
    eng::Ref<eng::SceneObject> home_;
    eng::Ref<eng::Canvas> canvas_;
    eng::Ref<UITextManager> text_;
    Pool<Item_Hp> m_hpList;
    std::map<int, eng::Ref<Item_Hp>> m_showHpDictionary;
    Pool<Item_Drop> m_dropItemList;
};
