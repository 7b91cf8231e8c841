#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

/// Draws the publisher kit's consent screen while the kit shows it: the
/// current answer and two buttons that give a new one.
class ConsentPanel : public eng::Component {
    RH_COMPONENT(ConsentPanel)
public:
    void Describe(eng::Fields& f) override;
    void Awake() override;
    void Update() override;
    void Allow_OnClick();
    void Deny_OnClick();

    eng::Ref<eng::SceneObject> panel;      ///< the consent screen, shown while the publisher kit asks for consent
    eng::Ref<eng::Text> text_Status;       ///< the current answer, shown once one has been given
    std::string statusFormat = "Now: {}";  ///< the answer's line; "{}" becomes the answer
};
