/*
 * Registers the game's UI component types with the engine's component registry through one
 * function. Each type is named in a plain template call, which needs its full definition, hence
 * the long list of headers above the function. The calls pass nothing to one another and return
 * nothing that is used here.
 */
#include "game/ui/UIComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/AniEndEvent.h"
#include "game/ui/DesktopControls.h"
#include "game/ui/Item_Character.h"
#include "game/ui/Item_Drop.h"
#include "game/ui/Item_Group.h"
#include "game/ui/Item_Hp.h"
#include "game/ui/Item_Punch.h"
#include "game/ui/Item_Stage.h"
#include "game/ui/LaunchJoystick.h"
#include "game/ui/RollingNumber.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIClearRewardInfo.h"
#include "game/ui/UIDailyCard.h"
#include "game/ui/UIErrorPopup.h"
#include "game/ui/UIGroupClearPopup.h"
#include "game/ui/UIInventoryPopup.h"
#include "game/ui/UIItem.h"
#include "game/ui/UIItemPopup.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIModeFreeUnLockPopup.h"
#include "game/ui/UIModeUnLockPopup.h"
#include "game/ui/UIPausePanel.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIRatePopup.h"
#include "game/ui/UISettingPopup.h"
#include "game/ui/UIStageGroupPopup.h"
#include "game/ui/UIStageMode.h"
#include "game/ui/UIStagePopup.h"
#include "game/ui/UITextManager.h"
#include "game/ui/slider.h"

// A new UI component needs both its header and a line here, or this function leaves it unknown to
// the registry. Naming each type in a call also makes the linker keep its code when it sits in a
// static library, which a self-registering static object does not ensure. ScreenRouter has no line
// because it is a plain class, not a component.
void RegisterUIComponents() {
    eng::ComponentRegistry::Register<UIManager>();
    eng::ComponentRegistry::Register<UIPlay>();
    eng::ComponentRegistry::Register<DesktopControls>();
    eng::ComponentRegistry::Register<UIPausePanel>();
    eng::ComponentRegistry::Register<UILobby>();
    eng::ComponentRegistry::Register<UIDailyCard>();
    eng::ComponentRegistry::Register<UITextManager>();
    eng::ComponentRegistry::Register<RollingNumber>();
    eng::ComponentRegistry::Register<AniEndEvent>();
    eng::ComponentRegistry::Register<UIErrorPopup>();
    eng::ComponentRegistry::Register<SafeArea>();
    eng::ComponentRegistry::Register<Item_Hp>();
    eng::ComponentRegistry::Register<Item_Drop>();
    eng::ComponentRegistry::Register<LaunchJoystick>();
    eng::ComponentRegistry::Register<UIStageMode>();
    eng::ComponentRegistry::Register<UIStageGroupPopup>();
    eng::ComponentRegistry::Register<Item_Group>();
    eng::ComponentRegistry::Register<Item_Stage>();
    eng::ComponentRegistry::Register<UIStagePopup>();
    eng::ComponentRegistry::Register<UIModeUnLockPopup>();
    eng::ComponentRegistry::Register<UIModeFreeUnLockPopup>();
    eng::ComponentRegistry::Register<UIClearRewardInfo>();
    eng::ComponentRegistry::Register<UIGroupClearPopup>();
    eng::ComponentRegistry::Register<UISettingPopup>();
    eng::ComponentRegistry::Register<UIRatePopup>();
    // The lower-case name is the type's own spelling, and C++ names are case-sensitive.
    eng::ComponentRegistry::Register<slider>();
    eng::ComponentRegistry::Register<UIItem>();
    eng::ComponentRegistry::Register<UIItemPopup>();
    eng::ComponentRegistry::Register<UIInventoryPopup>();
    eng::ComponentRegistry::Register<Item_Character>();
    eng::ComponentRegistry::Register<Item_Punch>();
}
