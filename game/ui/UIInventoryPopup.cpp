/*
 * Fills one shared list with either character or punch cells and keeps the tabs, badges and lobby
 * highlight in step with the page. Open is the central path: it records the page, rebuilds the
 * list through SetItem_Ch or SetItem_Hammer, then clears that page's "new" marks. Each rebuild
 * empties both cell lists first, so at most one of them holds cells at a time. The Refesh methods
 * redraw existing cells without rebuilding them.
 */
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
    // The true argument makes the search include inactive objects, which is needed because the
    // popup is normally hidden when it is looked up.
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
        // Uses the button's chosen target graphic, or else a graphic on the button's own object; a
        // tab with neither keeps its look.
        eng::Graphic* g = tab->targetGraphic ? tab->targetGraphic.get() : tab->GetComponent<eng::Graphic>();
        if (g) g->color = selected ? tab->selectedColor : tab->disabledColor;
    };
    paint(btn_TabCh.get(), chSelected);
    paint(btn_TabPunch.get(), !chSelected);
}

void UIInventoryPopup::Open(ItemType type) {
    itemType = type;
    auto* user = UserDataManager::instance();
    // The highlight is set here as well as by the lobby, because switching tabs inside the popup
    // does not pass through the lobby's handlers.
    if (auto* lobby = UIManager::instance() ? UIManager::instance()->UiLobby() : nullptr)
        lobby->SetModeSelected(type == ItemType::Punch ? ModeType::InvenPunch : ModeType::InvenCh);
    if (type == ItemType::Punch) {
        ColourTabs(false);
        SetItem_Hammer();
        // Only the other page's badge can show; the open page's badge is off because its new items
        // are now in view.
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
    // Runs after the marks are removed, so that the check sees the shortened list.
    if (auto* ui = UIManager::instance()) ui->CheckInventoryNoti();
}

void UIInventoryPopup::TabCh_OnClick() {
    // A tap on the page already open does nothing, which keeps its cells and scroll position. If
    // that page has no cells yet, it is built.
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
    // The references are dropped before the cells they point to are destroyed.
    item_Characters.clear();
    item_Hammers.clear();
    if (!tr_content) return;
    auto* scene = Owner()->GetScene();
    // Works on a copy of the child list, since destroying a child at once changes the list being
    // walked.
    const std::vector<eng::SceneObject*> children = tr_content->Owner()->Children();
    for (auto* child : children) scene->DestroyImmediate(child);
    tr_content->SetLocalPosition({0, 0, 0});
}

namespace {
/// One cell per table row, in table order, under the list; a row whose cell cannot be made is left out.
template <class Cell, class Row>
void FillPage(const eng::Template* cellTemplate, eng::Transform* list, const std::vector<Row>& rows,
              std::vector<eng::Ref<Cell>>& cells, const char* what) {
    if (!cellTemplate || !list) {
        eng::Log::Error("UIInventoryPopup: no {} cell template or list to fill", what);
        return;
    }
    for (const auto& row : rows) {
        eng::SceneObject* o = eng::Instantiate(*cellTemplate, list->Owner());
        auto* cell = o ? o->GetComponent<Cell>() : nullptr;
        if (!cell) continue;
        auto* t = o->GetTransform();
        t->SetLocalScale({1, 1, 1});
        // Keeps the x and y that the cell was created with and only flattens its depth to 0.
        glm::vec3 p = t->LocalPosition();
        p.z = 0;
        t->SetLocalPosition(p);
        cell->SetInfo(row);
        cells.emplace_back(cell);
    }
}
}  // namespace

void UIInventoryPopup::SetItem_Ch() {
    ClearContent();
    FillPage(item_Ch.get(), tr_content.get(), TableManager::instance()->ChInfoList(), item_Characters, "character");
}

void UIInventoryPopup::SetItem_Hammer() {
    ClearContent();
    FillPage(item_Punch.get(), tr_content.get(), TableManager::instance()->PunchInfoList(), item_Hammers, "punch");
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
    // No check of the open page is needed: with punches shown, item_Characters is empty and a
    // character refresh loops over nothing.
    if (type == ItemType::Ch)
        RefeshCh();
    else
        RefeshPunch();
}
