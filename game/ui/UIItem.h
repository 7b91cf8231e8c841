#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}
class UIItemPopup;

/// The drill item of the play screen: a counter of drill uses; a use mounts
/// the drill on the player's hand for the next launch.
class UIItem : public eng::Component {
    RH_COMPONENT(UIItem)
public:
    void Describe(eng::Fields& f) override;

    void SetInfo();
    void ItemDrill_OnClick();

    /// Whether a drill may be used or bought now: a stage is loaded, without its result, with a player whose fist is
    /// home.
    static bool CanUseNow();

protected:
    void OnDisable() override;

private:
    eng::Ref<eng::Text> text_DrillCount;
    eng::Ref<eng::SceneObject> m_AddDrillCount;
    eng::Ref<eng::SceneObject> m_DrillNoti;
    eng::Ref<UIItemPopup> uiItemPopup;
};
