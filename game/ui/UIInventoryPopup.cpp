#include "game/ui/UIInventoryPopup.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/Item_Character.h"
#include "game/ui/Item_Punch.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"

void UIInventoryPopup::Describe(eng::Fields& f) {
    f("tr_content", tr_content);
    f("item_Ch", item_Ch);
    f("item_Punch", item_Punch);
    f("btn_TabCh", btn_TabCh);
    f("btn_TabPunch", btn_TabPunch);
    f("notiCh", notiCh);
    f("notiPunch", notiPunch);
    f.Handler("TabCh_OnClick", [this](int) { TabCh_OnClick(); });
    f.Handler("TabPunch_OnClick", [this](int) { TabPunch_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

UIInventoryPopup* UIInventoryPopup::FindInLobby() {
    auto* ui = UIManager::instance();
    UILobby* lobby = ui ? ui->UiLobby() : nullptr;
    return lobby ? lobby->Owner()->GetComponentInChildren<UIInventoryPopup>(true) : nullptr;
}

bool UIInventoryPopup::OpenFromLobby(ItemType type) {
    auto* popup = FindInLobby();
    if (!popup) {
        eng::Log::Error("UIInventoryPopup: the lobby has no inventory popup");
        return false;
    }
    popup->Owner()->SetActive(true);
    popup->Open(type);
    return true;
}

void UIInventoryPopup::ColourTabs(bool chSelected) {
    auto paint = [](eng::Button* tab, bool selected) {
        if (!tab) return;
        eng::Graphic* g = tab->targetGraphic ? tab->targetGraphic.get() : tab->GetComponent<eng::Graphic>();
        if (g) g->color = selected ? tab->selectedColor : tab->disabledColor;
    };
    paint(btn_TabCh.get(), chSelected);
    paint(btn_TabPunch.get(), !chSelected);
}

void UIInventoryPopup::Open(ItemType type) {
    itemType = type;
    auto* user = UserDataManager::instance();
    if (type == ItemType::Punch) {
        ColourTabs(false);
        SetItem_Hammer();
        if (notiCh) notiCh->SetActive(!user->ChNotiList().empty());
        if (notiPunch) notiPunch->SetActive(false);
    } else {
        ColourTabs(true);
        SetItem_Ch();
        if (notiCh) notiCh->SetActive(false);
        if (notiPunch) notiPunch->SetActive(!user->PunchNotiList().empty());
    }
    // The cells drew their dots above; emptying the list now shows them this once.
    user->RemoveInvenNoti(type, 0);
    if (auto* ui = UIManager::instance()) ui->CheckInventoryNoti();
}

void UIInventoryPopup::TabCh_OnClick() {
    if (itemType != ItemType::Ch || item_Characters.empty()) Open(ItemType::Ch);
}

void UIInventoryPopup::TabPunch_OnClick() {
    if (itemType != ItemType::Punch || item_Hammers.empty()) Open(ItemType::Punch);
}

void UIInventoryPopup::Close_OnClick() {
    if (auto* ui = UIManager::instance())
        if (auto* lobby = ui->UiLobby()) lobby->Init();
    Owner()->SetActive(false);
}

void UIInventoryPopup::ClearContent() {
    item_Characters.clear();
    item_Hammers.clear();
    if (!tr_content) return;
    auto* scene = Owner()->GetScene();
    const std::vector<eng::SceneObject*> children = tr_content->Owner()->Children();
    for (auto* child : children) scene->DestroyImmediate(child);
    tr_content->SetLocalPosition({0, 0, 0});
}

void UIInventoryPopup::SetItem_Ch() {
    ClearContent();
    const eng::Template* t = item_Ch.get();
    if (!t || !tr_content) {
        eng::Log::Error("UIInventoryPopup: no character cell template or list to fill");
        return;
    }
    for (const auto& row : TableManager::instance()->ChInfoList()) {
        eng::SceneObject* o = eng::Instantiate(*t, tr_content->Owner());
        auto* cell = o ? o->GetComponent<Item_Character>() : nullptr;
        if (!cell) continue;
        o->GetTransform()->SetLocalScale({1, 1, 1});
        cell->SetInfo(row);
        item_Characters.emplace_back(cell);
    }
}

void UIInventoryPopup::SetItem_Hammer() {
    ClearContent();
    const eng::Template* t = item_Punch.get();
    if (!t || !tr_content) {
        eng::Log::Error("UIInventoryPopup: no punch cell template or list to fill");
        return;
    }
    for (const auto& row : TableManager::instance()->PunchInfoList()) {
        eng::SceneObject* o = eng::Instantiate(*t, tr_content->Owner());
        auto* cell = o ? o->GetComponent<Item_Punch>() : nullptr;
        if (!cell) continue;
        o->GetTransform()->SetLocalScale({1, 1, 1});
        cell->SetInfo(row);
        item_Hammers.emplace_back(cell);
    }
}

void UIInventoryPopup::RefeshCh() {
    for (auto& cell : item_Characters)
        if (cell) cell->Refresh();
}

void UIInventoryPopup::RefeshPunch() {
    for (auto& cell : item_Hammers)
        if (cell) cell->Refresh();
}

void UIInventoryPopup::Refresh(ItemType type) {
    if (type == ItemType::Ch)
        RefeshCh();
    else
        RefeshPunch();
}

bool UIInventoryPopup::ChNotiShown() const {
    return notiCh && notiCh->ActiveSelf();
}

bool UIInventoryPopup::PunchNotiShown() const {
    return notiPunch && notiPunch->ActiveSelf();
}
