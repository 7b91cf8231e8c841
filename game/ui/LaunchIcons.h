#pragma once
#include <vector>

#include "engine/base/Object.h"

namespace eng {
class Fields;
class SceneObject;
}  // namespace eng

/// The play screen's icons of the launches left, each showing the punch the
/// player will throw, not one fixed glove.
class LaunchIcons {
public:
    void Describe(eng::Fields& f);
    /// The first count icons, the rest hidden.
    void Show(int count);

private:
    void Refresh();

    std::vector<eng::Ref<eng::SceneObject>> m_imgMissiles;  ///< the launch icons, in order
    int missileIconPunch = 0;  ///< the punch whose picture the icons show; 0: the content's own
};
