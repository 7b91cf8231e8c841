/*
 * Shows the reward a clear has reached and hands it over. SetInfo copies the reward row and either
 * closes at once or shows the group for its type with a stock picture and starts the animation.
 * SetImageSlider and EndEvent, registered as handlers by name, then fill the picture and swap in
 * the real one. The two buttons end the panel: a completed advertisement grants the item, a
 * refusal grants nothing. Except when a room item leads into the base room, closing also starts
 * the play screen's unlock popup.
 */
#include "game/ui/UIClearRewardInfo.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIShow.h"

void UIClearRewardInfo::Describe(eng::Fields& f) {
    f("m_Ani", m_Ani);
    f("sliderDuringTime", sliderDuringTime);
    f("m_Ch", m_Ch);
    f("m_Punch", m_Punch);
    f("m_BaseSubItem", m_BaseSubItem);
    f("image_Ch", image_Ch);
    f("image_ChBg", image_ChBg);
    f("image_Punch", image_Punch);
    f("image_PunchBg", image_PunchBg);
    f("image_BaseSubItem", image_BaseSubItem);
    f("image_BaseSubItemBg", image_BaseSubItemBg);
    f("m_Steps", m_Steps);
    // Handlers are found by these strings, not by the C++ method names, so a changed string cuts
    // off whatever calls it.
    f.Handler("SetImageSlider", [this](int) { SetImageSlider(); });
    f.Handler("EndEvent", [this](int value) { EndEvent(value); });
    f.Handler("GetAds_OnClick", [this](int) { GetAds_OnClick(); });
    f.Handler("NoThanks_OnClick", [this](int) { NoThanks_OnClick(); });
}

namespace {
UIPlay* Play() {
    return UIManager::instance()->UiPlay();
}
void ShowImage(eng::Image* image, bool show) {
    if (image) image->Owner()->SetActive(show);
}
}  // namespace

void UIClearRewardInfo::SetInfo(const RewardMeterAdvance& meter) {
    // Everything is hidden first, so nothing from an earlier reward stays visible when the panel
    // is used again.
    UIShow::Set(m_Ch, false);
    UIShow::Set(m_Punch, false);
    UIShow::Set(m_BaseSubItem, false);
    for (auto& s : m_Steps) UIShow::Set(s, false);

    const TableRewardInfo* row = TableManager::instance()->GetRewardInfo(meter.rewardIndex);
    hasReward = row != nullptr;
    // Copied, so later steps need no table pointer. Without a row the old copy remains, and
    // hasReward is what keeps the other methods from using it.
    if (row) rewardInfo = *row;
    step = meter.step;
    // The meter moved when the clear was stored: the panel shows only what is saved.
    if (!hasReward || !meter.reached) {
        // The same popup call as in Finish, so the flow after a clear goes on even when there is
        // no reward to show.
        if (auto* play = Play()) play->StartUnLockPopup();
        Owner()->SetActive(false);
        return;
    }

    if (auto* i = image_Ch.get()) i->fillAmount = 1;
    if (auto* i = image_Punch.get()) i->fillAmount = 1;
    switch (rewardInfo.itemType) {
        case ItemType::Ch:
            // The picture here is the same for every character; EndEvent replaces it with the one
            // that belongs to the reward's id.
            UIShow::Sprite(image_Ch.get(), "Image/Character/Player_01");
            ShowImage(image_ChBg.get(), true);
            UIShow::Set(m_Ch, true);
            break;
        case ItemType::Punch:
            UIShow::Sprite(image_Punch.get(), "Image/Punch/Missile_01");
            ShowImage(image_PunchBg.get(), true);
            UIShow::Set(m_Punch, true);
            break;
        case ItemType::BaseSub:
            UIShow::Sprite(image_BaseSubItem.get(), "Image/SubObject/SubObject_01");
            ShowImage(image_BaseSubItemBg.get(), true);
            UIShow::Set(m_BaseSubItem, true);
            break;
        default:
            break;
    }
    StartRoutine(SetReward());
}

eng::Routine UIClearRewardInfo::SetReward() {
    // Markers before the current one are only shown; the current one also plays its animation.
    // Step 3 shows indexes 0 and 1, then shows and plays index 2. A step of 0 shows none, and one
    // beyond the list shows all without playing any.
    for (int i = 0; i + 1 < step && i < static_cast<int>(m_Steps.size()); ++i)
        UIShow::Set(m_Steps[static_cast<size_t>(i)], true);
    if (step >= 1 && step <= static_cast<int>(m_Steps.size())) {
        eng::SceneObject* marker = m_Steps[static_cast<size_t>(step - 1)].get();
        UIShow::Set(marker, true);
        if (auto* anim = marker ? marker->GetComponent<eng::Animation>() : nullptr) anim->Play();
    }
    if (auto* anim = m_Ani.get()) {
        // Stopped first so that the clip does not carry on from an earlier play.
        anim->Stop(CLIP);
        if (!anim->Play(CLIP)) eng::Log::Error("UIClearRewardInfo: cannot play \"{}\"", CLIP);
    }
    // Nothing follows this wait, but a co_await is what makes the function a coroutine that
    // StartRoutine can take.
    co_await eng::NextFrame{};
}

void UIClearRewardInfo::SetImageSlider() {
    // Ends a fill still running, since two at once would both write the same fillAmount.
    StopRoutine(sliderRoutine);
    sliderRoutine = StartRoutine(ImageSlider());
}

eng::Routine UIClearRewardInfo::ImageSlider() {
    // Each step is a quarter of the picture: step 3 fills from 0.5 to 0.75, and step 4 ends at a
    // full 1.
    const float target = static_cast<float>(step) * 0.25f;
    float value = static_cast<float>(step - 1) * 0.25f;
    const float distance = std::abs(value - target);
    // Keeps the division below from dividing by zero; with a duration of 0 the tiny value makes
    // the move so large that the fill snaps to its target.
    const float during = sliderDuringTime > 0 ? sliderDuringTime : 0.0001f;
    float left = sliderDuringTime;
    auto apply = [this](float v) {
        // Both pictures are written without asking for the reward type, as only the matching group
        // is visible.
        if (auto* i = image_Ch.get()) i->fillAmount = v;
        if (auto* i = image_Punch.get()) i->fillAmount = v;
    };
    for (;;) {
        const float dt = eng::Time::DeltaTime();
        const float move = distance * dt / during;
        if (std::abs(value - target) < move)
            value = target;
        else
            value += value < target ? move : -move;
        apply(value);
        // Checked before the time is taken off, so the fill ends on the first frame that starts
        // with the time already below zero, and ends exactly on the target.
        if (left < 0) {
            apply(target);
            co_return;
        }
        left -= dt;
        co_await eng::NextFrame{};
    }
}

void UIClearRewardInfo::EndEvent(int) {
    if (!hasReward) return;
    auto* tables = TableManager::instance();
    switch (rewardInfo.itemType) {
        case ItemType::Ch:
            // The backing is hidden only when the row exists and the sprite was set; otherwise the
            // stock picture and its backing stay.
            if (const auto* ch = tables->GetChInfo(rewardInfo.id);
                ch && UIShow::Sprite(image_Ch.get(), fmt::format("Image/Character/{}", ch->image)))
                ShowImage(image_ChBg.get(), false);
            UIShow::Set(m_Ch, true);
            break;
        case ItemType::Punch:
            if (const auto* punch = tables->GetPunchInfo(rewardInfo.id);
                punch && UIShow::Sprite(image_Punch.get(), fmt::format("Image/Punch/{}", punch->image)))
                ShowImage(image_PunchBg.get(), false);
            UIShow::Set(m_Punch, true);
            break;
        case ItemType::BaseSub:
            if (const auto* sub = tables->GetBaseItemInfo(BaseItemType::Sub, rewardInfo.id);
                sub && UIShow::Sprite(image_BaseSubItem.get(), fmt::format("Image/SubObject/{}", sub->image)))
                ShowImage(image_BaseSubItemBg.get(), false);
            UIShow::Set(m_BaseSubItem, true);
            break;
        default:
            break;
    }
}

void UIClearRewardInfo::GetAds_OnClick() {
    // The result can arrive after the panel is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    eng::Ref<UIClearRewardInfo> self(this);
    AdsManager::instance()->ShowRewardAd(AdsType::RvClearRewardGet, [self](int result) {
        if (auto* panel = self.get()) panel->OnAdResult(result);
    });
}

void UIClearRewardInfo::OnAdResult(int result) {
    eng::Log::Info("GetAds_OnClick ShowRewardAd result : {}", result);
    // Only a result of 1 grants the item. Any other value goes straight to Finish, and the panel
    // closes as it does for a refusal.
    if (result == 1 && hasReward) {
        auto* user = UserDataManager::instance();
        const int id = rewardInfo.id;
        switch (rewardInfo.itemType) {
            case ItemType::Ch:
                user->GrantItem(ItemType::Ch, id, true);
                break;
            case ItemType::Punch:
                user->GrantItem(ItemType::Punch, id);
                break;
            case ItemType::BaseSub: {
                // Added before the room is tried, so the player keeps the item even when the room
                // cannot be unlocked and the panel closes the usual way.
                user->AddSubBaseItem(id);
                BaseRoomAbove* room = BaseRoomAbove::Get();
                if (room && room->Unlock()) {
                    // The room is told the new item before it is entered. This path returns
                    // without Finish, so the unlock popup is not started from here.
                    room->SetGetSubItem(id);
                    room->Enter(2);
                    Owner()->SetActive(false);
                    return;
                }
                break;
            }
            default:
                break;
        }
    }
    Finish();
}

void UIClearRewardInfo::NoThanks_OnClick() {
    Finish();
}

void UIClearRewardInfo::ClearImages() {
    for (auto* i : {image_Ch.get(), image_ChBg.get(), image_Punch.get(), image_PunchBg.get(), image_BaseSubItem.get(),
                    image_BaseSubItemBg.get()})
        UIShow::ClearSprite(i);
}

void UIClearRewardInfo::Finish() {
    ClearImages();
    if (auto* play = Play()) play->StartUnLockPopup();
    Owner()->SetActive(false);
}
