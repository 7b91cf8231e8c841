#pragma once
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class UILobby;

/// The mode view: one card per mode with its title, star counter and
/// gauge, a lock overlay while the mode is locked, and play, stages and
/// unlock buttons bound with the card's mode number.
class UIStageMode : public eng::Component {
    RH_COMPONENT(UIStageMode)
public:
    void Describe(eng::Fields& f) override;

    /// Locks, counters and gauges; then the lobby's pending requests.
    void Init();
    void SetModeInfo();
    void ModePlay_OnClick(int mode);
    void ModeStage_OnClick(int mode);
    /// Unlocks a locked mode for a rewarded advertisement.
    void UnLockMode_OnClick(int mode);

    const std::string& ModeTitle() const { return modeTitle; }

    static constexpr int MODE_COUNT = 3;
    int mode_1_getRate = 0, mode_2_getRate = 0, mode_3_getRate = 0;
    int mode_1_baseRate = 0, mode_2_baseRate = 0, mode_3_baseRate = 0;

private:
    void RecordTitle(int mode);
    UILobby* Lobby() const;

    /// mode 1's gauge, filled by the share of its stars earned
    eng::Ref<eng::Image> image_Gauge_1;
    eng::Ref<eng::Image> image_Gauge_2;    ///< mode 2's gauge, filled by the share of its stars earned
    eng::Ref<eng::Image> image_Gauge_3;    ///< mode 3's gauge, filled by the share of its stars earned
    eng::Ref<eng::Text> text_StarCount_1;  ///< mode 1's stars, "earned/all"
    eng::Ref<eng::Text> text_StarCount_2;  ///< mode 2's stars, "earned/all"
    eng::Ref<eng::Text> text_StarCount_3;  ///< mode 3's stars, "earned/all"
    /// each mode's title, in mode order; the chosen one titles the stage list
    std::vector<eng::Ref<eng::Text>> text_Mode_Titles;
    /// each mode's lock, in mode order; shown while the mode is locked (never in debug mode)
    std::vector<eng::Ref<eng::SceneObject>> modeLocks;
    eng::Ref<UILobby> uiLobby;  ///< the lobby this view belongs to
    std::string modeTitle;
};
