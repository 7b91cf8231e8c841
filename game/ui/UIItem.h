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
    /// the number of drills held
    eng::Ref<eng::Text> text_DrillCount;
    eng::Ref<eng::SceneObject> m_AddDrillCount;  ///< the "get more" mark, shown when no drill is held
    eng::Ref<eng::SceneObject> m_DrillNoti;  ///< the hint to use a drill, shown on a drill stage that is being retried
    /// the popup that offers a drill for an advertisement, opened by a tap with none held
    eng::Ref<UIItemPopup> uiItemPopup;
};
