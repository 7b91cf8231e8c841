#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/base/BuildSettings.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/Item_Drop.h"
#include "game/ui/Item_Hp.h"
#include "game/ui/LaunchJoystick.h"
#include "game/ui/UIErrorPopup.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIStageMode.h"
#include "game/ui/UITextManager.h"

void UIManager::Describe(eng::Fields& f) {
    f("m_uiCamera", m_uiCamera);
    f("m_uiCanvas", m_uiCanvas);
    f("m_uiCanvasAds", m_uiCanvasAds);
    f("m_itemTransform", m_itemTransform);
    f("m_hpItem", m_hpItem);
    f("m_dropItem", m_dropItem);
    f("m_trGold", m_trGold);
    f("m_uiPlay", m_uiPlay);
    f("m_uiLobby", m_uiLobby);
    f("m_uiBaseRoom", m_uiBaseRoom);
    f("m_gold", m_gold);
    f("m_stageLoading", m_stageLoading);
    f("m_uiErrorPopup", m_uiErrorPopup);
    f("uiTextManager", uiTextManager);
    f("m_getChNoti", m_getChNoti);
    f("m_getHammerNoti", m_getHammerNoti);
    f("m_debugBtns", m_debugBtns);
    f("text_AdsOnOff", text_AdsOnOff);
    f("m_startupError", m_startupError);
    f("text_StartupError", text_StartupError);
    f("m_saveNotice", m_saveNotice);
    f("dropItemCount", dropItemCount);
    f("hpItemCount", hpItemCount);
    f("loadingClipSeconds", loadingClipSeconds);
    f.Handler("DebugPrevStage_OnClick", [this](int) { DebugPrevStage_OnClick(); });
    f.Handler("DebugNextStage_OnClick", [this](int) { DebugNextStage_OnClick(); });
    f.Handler("UIOnOff", [this](int) { UIOnOff(); });
    f.Handler("ShowMediationDebugger_OnClick", [this](int) { ShowMediationDebugger_OnClick(); });
    f.Handler("AdsOnOff_OnClick", [this](int) { AdsOnOff_OnClick(); });
    f.Handler("SetDebug", [this](int) { SetDebug(); });
}

void UIManager::Init() {
    SceneSingleton::Init();
    if (!IsRegistered()) return;
    m_dropItemList.SetMaker([this] { return MakePoolItem<Item_Drop>(m_dropItem.get(), "flying item"); });
    m_hpList.SetMaker([this] { return MakePoolItem<Item_Hp>(m_hpItem.get(), "health bar"); });
    m_dropItemList.Grow(dropItemCount);
    ShowScreen(m_uiBaseRoom.get(), false);
    if (auto* lobby = m_uiLobby.get()) ShowScreen(lobby->Owner(), false);
    if (auto* play = m_uiPlay.get()) {
        ShowScreen(play->Owner(), false);
        play->Init();
    }
    if (auto* popup = m_uiErrorPopup.get()) {
        popup->Owner()->SetActive(true);
        popup->Init();
    }
    if (auto* s = m_startupError.get()) s->SetActive(false);
    // Over everything until start-up ends.
    if (auto* overlay = m_stageLoading.get()) overlay->SetActive(true);
    fallbackShown = true;
    SetDebugBtns();
}

void UIManager::Load(std::function<void()> action) {
    if (action) action();
    m_hpList.Grow(hpItemCount);
    // Saving may have failed while the records loaded, before the notice existed.
    ShowSaveTrouble(UserDataManager::instance()->Unsaved());
    if (auto* text = uiTextManager.get()) text->Initialize();
}

void UIManager::ShowSaveTrouble(bool failing) {
    if (auto* notice = m_saveNotice.get()) notice->SetActive(failing);
}

UIPlay* UIManager::UiPlay() const {
    return m_uiPlay.get();
}
UILobby* UIManager::UiLobby() const {
    return m_uiLobby.get();
}

void UIManager::ShowScreen(eng::SceneObject* o, bool show) {
    if (o) o->SetActive(show);
}

void UIManager::LoadUI() {
    SetDebugBtns();
    if (auto* lobby = m_uiLobby.get()) {
        ShowScreen(lobby->Owner(), true);
        lobby->Init();
    }
    if (auto* overlay = m_stageLoading.get()) overlay->SetActive(false);
    fallbackShown = false;
    current = Screen::Lobby;
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetLobby() {
    SetDebugBtns();
    ShowScreen(m_uiBaseRoom.get(), false);
    if (auto* play = m_uiPlay.get()) ShowScreen(play->Owner(), false);
    current = Screen::Lobby;
    ShowGold(true);
    if (auto* lobby = m_uiLobby.get()) {
        ShowScreen(lobby->Owner(), true);
        lobby->Init();
    }
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetPlay() {
    ShowScreen(m_uiBaseRoom.get(), false);
    if (auto* lobby = m_uiLobby.get()) ShowScreen(lobby->Owner(), false);
    if (auto* play = UiPlay()) {
        play->Init();
        ShowScreen(play->Owner(), true);
    }
    // The caption follows the stage the sequencer is about to place.
    if (auto* text = uiTextManager.get()) text->StageNo();
    ShowGold(false);
    current = Screen::Play;
    eng::Log::Info("UIManager: play screen");
}

void UIManager::SetBaseRoom() {
    ShowScreen(m_uiBaseRoom.get(), true);
    if (auto* lobby = m_uiLobby.get()) ShowScreen(lobby->Owner(), false);
    if (auto* play = UiPlay()) ShowScreen(play->Owner(), false);
    ShowGold(true);
    current = Screen::BaseRoom;
    if (auto* door = BaseRoomAbove::Get()) door->InitScreen();
}

void UIManager::ShowGold(bool enable) {
    goldShown = enable;
    if (auto* g = m_gold.get()) g->SetActive(enable);
}

void UIManager::SetDebug() {
    GameAbove::Get()->SwitchDebugMode(BuildSettings::DebugTapCount());
    SetDebugBtns();
    // The lobby's locks and stage items follow the mode at once.
    if (auto* lobby = m_uiLobby.get(); lobby && current == Screen::Lobby)
        if (auto* view = lobby->UiStageMode()) view->Init();
}

void UIManager::SetDebugBtns() {
    const bool debug = GameAbove::Get()->DebugMode();
    for (auto& b : m_debugBtns)
        if (auto* o = b.get()) o->SetActive(debug);
    if (debug)
        if (auto* t = text_AdsOnOff.get()) t->SetText(IsAdsOn ? "Ads On" : "Ads Off");
}

void UIManager::StageLoadFailed() {
    PlayStageLoadingOpen();
    SetErrorPopup(ErrorType::Stage);
}

void UIManager::SetErrorPopup(ErrorType type) {
    ++errorPopups;
    lastError = type;
    eng::Log::Info("UIManager: error popup {}", ToString(type));
    if (auto* popup = m_uiErrorPopup.get()) popup->SetErropType(type);
}

void UIManager::CheckInventoryNoti() {
    auto* user = UserDataManager::instance();
    if (auto* o = m_getChNoti.get()) o->SetActive(!user->ChNotiList().empty());
    if (auto* o = m_getHammerNoti.get()) o->SetActive(!user->PunchNotiList().empty());
}

template <class T>
T* UIManager::MakePoolItem(const eng::Template* t, const char* what) {
    if (!t) return nullptr;
    eng::SceneObject* o = eng::Instantiate(*t, m_itemTransform ? m_itemTransform->Owner() : Owner());
    auto* item = o ? o->GetComponent<T>() : nullptr;
    if (!item) {
        eng::Log::Error("UIManager: the {} template has no {}", what, T::StaticTypeName());
        return nullptr;
    }
    item->Initialize(m_uiCanvas.get());
    o->SetActive(false);
    return item;
}

Item_Hp* UIManager::ShowHP(eng::SceneObject* target, float ratio) {
    // Once a result is up the bars are gone: none comes back over the panels.
    if (!target || StageManager::instance()->Run().StageResult) return nullptr;
    const int key = target->GetInstanceID();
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

void UIManager::ReturnHP(int instanceID, Item_Hp* item_Hp) {
    m_hpList.Return(item_Hp);
    m_showHpDictionary.erase(instanceID);
}

eng::Component* UIManager::ShowHealthBar(eng::SceneObject* target, float ratio) {
    return ShowHP(target, ratio);
}

void UIManager::ReturnHealthBar(int instanceID, eng::Component* bar) {
    ReturnHP(instanceID, static_cast<Item_Hp*>(bar));
}

void UIManager::ReturnAllHP() {
    for (auto& [id, bar] : std::map<int, eng::Ref<Item_Hp>>(m_showHpDictionary)) ReturnHP(id, bar.get());
    m_showHpDictionary.clear();
}

void UIManager::ReturnStagePieces() {
    ReturnAllHP();
    // A gold piece still flying lands at once: its gold is the player's either way.
    for (auto* drop : Owner()->GetComponentsInChildren<Item_Drop>(false)) drop->Land();
}

void UIManager::DropItem(ItemType itemType, glm::vec3 startPosition_01, glm::vec3 startPosition_02, int addGold,
                         int index, bool isUI, bool credited) {
    Item_Drop* item = m_dropItemList.Take();
    if (!item) {
        // No template to fly: the gold still reaches the player.
        if (itemType != ItemType::Gold) return;
        if (!credited)
            UserDataManager::instance()->AddGoldDrop(addGold);
        else if (auto* text = UiTextManager())
            text->ShowHeldGold(addGold);
        return;
    }
    const glm::vec3 end = itemType == ItemType::Gold && m_trGold ? m_trGold->Position() : glm::vec3(0, 0, 0);
    item->Show(itemType, startPosition_01, startPosition_02, end, addGold, index, isUI);
    item->credited = credited && itemType == ItemType::Gold;
}

void UIManager::ReturnDropItem(Item_Drop* item_Drop) {
    m_dropItemList.Return(item_Drop);
}

bool UIManager::StageLoadingShown() const {
    if (auto* overlay = m_stageLoading.get()) return overlay->ActiveSelf();
    return fallbackShown;
}

void UIManager::PlayLoadingClip(const char* clip, int endValue) {
    auto* overlay = m_stageLoading.get();
    if (overlay) {
        overlay->SetActive(true);
        auto* anim = overlay->GetComponent<eng::Animation>();
        if (anim && anim->Play(clip)) return;
        eng::Log::Error("UIManager: the loading overlay cannot play \"{}\"", clip);
    }
    // Without the overlay's clip its end event still has to come.
    fallbackShown = true;
    StartRoutine(LoadingFallback(endValue));
}

void UIManager::CloseStageLoading() {
    PlayLoadingClip(CLIP_CLOSE, 1);
}

void UIManager::PlayStageLoadingOpen() {
    PlayLoadingClip(CLIP_OPEN, 2);
}

eng::Routine UIManager::LoadingFallback(int endValue) {
    co_await eng::WaitSeconds(loadingClipSeconds);
    if (endValue == 1) {
        StageManager::instance()->StageLoadingStart();
    } else {
        fallbackShown = false;
        if (auto* overlay = m_stageLoading.get()) overlay->SetActive(false);
    }
}

void UIManager::ShowStartupError(const std::string& text) {
    startupError = text;
    startupFailed = true;
    eng::Log::Error("The game cannot start: {}", text);
    if (auto* t = text_StartupError.get()) t->SetText("The game cannot start.\n" + text);
    if (auto* s = m_startupError.get()) s->SetActive(true);
}

void UIManager::DebugPrevStage_OnClick() {
    if (current == Screen::Lobby || isClickDebubStage) return;
    StartRoutine(DebugStep(false));
}

void UIManager::DebugNextStage_OnClick() {
    if (current == Screen::Lobby || isClickDebubStage) return;
    StartRoutine(DebugStep(true));
}

eng::Routine UIManager::DebugStep(bool next) {
    isClickDebubStage = true;
    co_await eng::WaitSeconds(0.5f);
    if (next)
        StageManager::instance()->DebugNextStage();
    else
        StageManager::instance()->DebugPrevStage();
    isClickDebubStage = false;
}

void UIManager::UIOnOff() {
    isUIOn = !isUIOn;
    if (auto* cam = m_uiCamera.get()) {
        const int layer = eng::Layers::NameToLayer(isUIOn ? "UI" : "Volumes");
        cam->cullingLayers.clear();
        cam->cullingMask = layer >= 0 ? 1 << layer : 0;
    }
    if (auto* canvas = m_uiCanvas.get()) canvas->SetEnabled(isUIOn);
    auto* play = UiPlay();
    auto* stick = play ? play->GetLaunchJoystick() : nullptr;
    if (!stick) return;
    eng::SceneObject* o = stick->Owner();
    if (!isUIOn) {
        // The stick keeps working on the second canvas; its holder on the main
        // canvas is the first child there, so back home it draws beneath the rest.
        joystickHome = o->Parent();
        if (auto* ads = m_uiCanvasAds.get()) o->SetParent(ads->Owner(), false);
    } else if (auto* home = joystickHome.get()) {
        o->SetParent(home, false);
    }
}

void UIManager::ShowMediationDebugger_OnClick() {
    // The house kit has no mediation screen of its own; say what it would show.
    auto* kit = eng::PublisherKit::Current();
    eng::Log::Info("Mediation debugger: rewarded ready {}, network {}", kit && kit->IsRewardedAdReady(),
                   kit && kit->IsNetworkReachable());
}

void UIManager::AdsOnOff_OnClick() {
    IsAdsOn = !IsAdsOn;
    if (auto* t = text_AdsOnOff.get()) t->SetText(IsAdsOn ? "Ads On" : "Ads Off");
    if (IsAdsOn)
        AdsManager::instance()->ShowBannerAd();
    else
        AdsManager::instance()->HIdeBannerAd();
}
