/*
 * Freezes the game by setting the global time scale to zero while the panel is shown, and restores
 * the earlier scale when it hides. Resume, retry and lobby all hide the panel through Show, so
 * time runs again before the play screen acts. The sound button saves the setting, applies it to
 * the listener and redraws its label.
 */
#include "game/ui/UIPausePanel.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIShow.h"

void UIPausePanel::Describe(eng::Fields& f) {
    f("text_Sound", text_Sound);
    f("image_Sound", image_Sound);
    f("sprite_SoundOn", sprite_SoundOn);
    f("sprite_SoundOff", sprite_SoundOff);
    f.Handler("Resume_OnClick", [this](int) { Resume_OnClick(); });
    f.Handler("Retry_OnClick", [this](int) { Retry_OnClick(); });
    f.Handler("Sound_OnClick", [this](int) { Sound_OnClick(); });
    f.Handler("Lobby_OnClick", [this](int) { Lobby_OnClick(); });
}

void UIPausePanel::OnEnable() {
    // Sound may have been switched while the panel was hidden, so the label is read afresh at each
    // opening.
    RefreshSound();
}

bool UIPausePanel::Shown() const {
    return Owner()->ActiveSelf();
}

void UIPausePanel::Show(bool show) {
    // Without this test a second Show(true) would store the frozen scale of 0 as the one to return
    // to.
    if (show == Shown()) return;
    if (show) {
        timeScaleBefore = eng::Time::TimeScale();
        eng::Time::SetTimeScale(0);
        Owner()->SetActive(true);
        eng::Log::Info("UIPausePanel: paused");
    } else {
        // A stage paused at 0.5 resumes at 0.5; if the scale was already 0 it becomes 1, so the
        // game cannot stay frozen.
        eng::Time::SetTimeScale(timeScaleBefore > 0 ? timeScaleBefore : 1);
        Owner()->SetActive(false);
        eng::Log::Info("UIPausePanel: resumed");
    }
}

void UIPausePanel::Resume_OnClick() {
    Show(false);
}

void UIPausePanel::Retry_OnClick() {
    Show(false);
    if (auto* ui = UIManager::m_Instance.get())
        if (auto* play = ui->UiPlay()) play->RetryStage_OnClick();
}

void UIPausePanel::Sound_OnClick() {
    auto* user = UserDataManager::instance();
    // Only a stored 1 counts as on, so any other value is switched to on.
    const bool on = user->Sound() != 1;
    user->SaveSound(on);
    eng::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    RefreshSound();
}

void UIPausePanel::Lobby_OnClick() {
    Show(false);
    if (auto* ui = UIManager::m_Instance.get())
        if (auto* play = ui->UiPlay()) play->PlayExit_OnClick();
}

void UIPausePanel::RefreshSound() {
    const bool on = UserDataManager::instance()->Sound() == 1;
    if (auto* t = text_Sound.get()) t->SetText(on ? "SOUND ON" : "SOUND OFF");
    UIShow::SoundIcon(image_Sound.get(), sprite_SoundOn, sprite_SoundOff, on);
}
