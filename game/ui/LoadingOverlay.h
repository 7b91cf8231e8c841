#pragma once
#include <string>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class Component;
class Fields;
class SceneObject;
class Text;
}  // namespace eng

/// The full-screen overlay over a stage change: its clip "UI_Loading_01"
/// closes over the screen and ends by asking the stage manager to load the
/// stage, "UI_Loading_02" opens and hides it. Over it, the panel that says
/// start-up cannot go on.
class LoadingOverlay {
public:
    static constexpr const char* CLIP_CLOSE = "UI_Loading_01";
    static constexpr const char* CLIP_OPEN = "UI_Loading_02";

    void Describe(eng::Fields& f);

    /// Shown over everything until start-up ends; the start-up error hidden.
    void Cover();
    void Hide();
    /// Shows the overlay (if hidden) and plays its closing clip; routines run on host.
    void Close(eng::Component& host);
    /// Plays the opening clip (showing the overlay if hidden); it hides itself when it ends.
    void Open(eng::Component& host);
    bool Shown() const;
    eng::SceneObject* Object() const { return m_stageLoading.get(); }

    void ShowStartupError(const std::string& text);
    const std::string& StartupError() const { return startupError; }

private:
    void PlayClip(eng::Component& host, const char* clip, int endValue);
    eng::Routine Fallback(int endValue);

    eng::Ref<eng::SceneObject> m_stageLoading;  ///< the overlay, with both clips and their end events
    float loadingClipSeconds = 0.4f;            ///< the overlay's wait when it has no clips
    eng::Ref<eng::SceneObject> m_startupError;  ///< panel shown when start-up stops
    eng::Ref<eng::Text> text_StartupError;      ///< the panel's line: what stopped start-up
    bool fallbackShown = false;
    std::string startupError;
};
