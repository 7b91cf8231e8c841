/*
 * Registers the component types of the base room, from the manager and the room to its places,
 * walkers, door and screens, through one function. Registration goes by exact class, so
 * BaseMainItem has its own line although its bases BaseItem and BaseObject are registered too. A
 * new component here needs both its header and a line in the function.
 */
#include "game/baseroom/BaseRoomComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/baseroom/BaseCharacter.h"
#include "game/baseroom/BaseDoor.h"
#include "game/baseroom/BaseMainItem.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/baseroom/Item_BaseMainObject.h"
#include "game/baseroom/Item_BaseSubObject.h"
#include "game/baseroom/UIBaseRoom.h"
#include "game/baseroom/UIBaseUnlockPopup.h"
#include "game/baseroom/UIInviteCharacterPopup.h"
#include "game/baseroom/WalkDestination.h"

void RegisterBaseRoomComponents() {
    eng::ComponentRegistry::Register<BaseRoomManager>();
    eng::ComponentRegistry::Register<BaseRoom>();
    eng::ComponentRegistry::Register<BaseObject>();
    eng::ComponentRegistry::Register<BaseItem>();
    eng::ComponentRegistry::Register<BaseMainItem>();
    eng::ComponentRegistry::Register<BaseCharacter>();
    eng::ComponentRegistry::Register<WalkDestination>();
    eng::ComponentRegistry::Register<BaseDoor>();
    eng::ComponentRegistry::Register<UIBaseRoom>();
    eng::ComponentRegistry::Register<Item_BaseMainObject>();
    // No include bears this class's name; its declaration comes in with one of the headers above.
    eng::ComponentRegistry::Register<BadgeDrag>();
    eng::ComponentRegistry::Register<Item_BaseSubObject>();
    eng::ComponentRegistry::Register<UIBaseUnlockPopup>();
    eng::ComponentRegistry::Register<UIInviteCharacterPopup>();
}
