/*
 * Covers the screen during a stage change and reports start-up errors. Close and Open both go
 * through PlayClip, which leaves the ending to the clip's own events when it plays and otherwise
 * starts a timed routine that does the same work.
 */
#include "game/ui/LoadingOverlay.h"

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/stage/StageManager.h"

void LoadingOverlay::Describe(eng::Fields& f) {
    f("m_stageLoading", m_stageLoading);
    f("m_startupError", m_startupError);
    f("text_StartupError", text_StartupError);
    f("loadingClipSeconds", loadingClipSeconds);
}

void LoadingOverlay::Cover() {
    if (auto* s = m_startupError.get()) s->SetActive(false);
    if (auto* overlay = m_stageLoading.get()) overlay->SetActive(true);
    // Stands in for the overlay's active state when no overlay object exists; Shown reads it only
    // then.
    fallbackShown = true;
}

void LoadingOverlay::Hide() {
    if (auto* overlay = m_stageLoading.get()) overlay->SetActive(false);
    fallbackShown = false;
}

bool LoadingOverlay::Shown() const {
    if (auto* overlay = m_stageLoading.get()) return overlay->ActiveSelf();
    return fallbackShown;
}

void LoadingOverlay::PlayClip(eng::Component& host, const char* clip, int endValue) {
    if (auto* overlay = m_stageLoading.get()) {
        overlay->SetActive(true);
        auto* anim = overlay->GetComponent<eng::Animation>();
        // Returning here keeps the fallback from running beside a clip that plays, which would end
        // the change twice.
        if (anim && anim->Play(clip)) return;
        eng::Log::Error("UIManager: the loading overlay cannot play \"{}\"", clip);
    }
    // Without the overlay's clip its end event still has to come.
    fallbackShown = true;
    host.StartRoutine(Fallback(endValue));
}

void LoadingOverlay::Close(eng::Component& host) {
    PlayClip(host, CLIP_CLOSE, 1);
}

void LoadingOverlay::Open(eng::Component& host) {
    PlayClip(host, CLIP_OPEN, 2);
}

// The routine reads members after its wait, so this object must outlive it. Value 1 ends a close
// by starting the load; Open passes 2, which hides the overlay.
eng::Routine LoadingOverlay::Fallback(int endValue) {
    co_await eng::WaitSeconds(loadingClipSeconds);
    if (endValue == 1) {
        StageManager::instance()->StageLoadingStart();
    } else {
        Hide();
    }
}

void LoadingOverlay::ShowStartupError(const std::string& text) {
    startupError = text;
    eng::Log::Error("The game cannot start: {}", text);
    if (auto* t = text_StartupError.get()) t->SetText("The game cannot start.\n" + text);
    if (auto* s = m_startupError.get()) s->SetActive(true);
}
