/*
 * Defines the game's enums, each followed by a table of its names. The names stand in the order of
 * the numbers, which run from 0 without gaps, so value 2 pairs with the third name. A new kind
 * belongs at the end, with its name added last in the table; putting one earlier would renumber
 * the kinds after it. The fixed 32-bit type keeps the stored size the same on every platform.
 */
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/EnumNames.h"

// The game's vocabulary of kinds. The numbers are stored in the tables and
// saves, so they never change; the names are what content and analytics use.

enum class ItemType : std::int32_t { None = 0, Gold = 1, Ch = 2, Punch = 3, BaseSub = 4 };
RH_ENUM_NAMES(ItemType, "None", "Gold", "Ch", "Punch", "BaseSub")

enum class PriceType : std::int32_t { None = 0, Gold = 1, Ads = 2 };
// Gold is 1 here and in ItemType but 2 in ErrorType, so a stored number means nothing without its
// enum.
RH_ENUM_NAMES(PriceType, "None", "Gold", "Ads")

enum class ModeType : std::int32_t { None = 0, Mode = 1, InvenCh = 2, InvenPunch = 3, BaseRoom = 4 };
RH_ENUM_NAMES(ModeType, "None", "Mode", "InvenCh", "InvenPunch", "BaseRoom")

enum class BaseItemType : std::int32_t { None = 0, Main = 1, Sub = 2, Punch = 3 };
// Punch is 3 here and in ItemType but 1 in WeaponType; this value cast to WeaponType would become
// Glove.
RH_ENUM_NAMES(BaseItemType, "None", "Main", "Sub", "Punch")

enum class AdsType : std::int32_t {
    // Rv and Inter kinds are mixed in the numbering (7 and 8 are Inter, 9 is Rv, 11 is Inter
    // again), so they cannot be told apart by a range of numbers.
    None = 0,
    RvAdsFail = 1,
    InterAdsFail = 2,
    RvSkipStage = 3,
    RvBoxOpen = 4,
    RvClearRewardGet = 5,
    RvClearAddGold = 6,
    InterClearNext = 7,
    InterReplay = 8,
    RvPunchGet = 9,
    RvCharacterGet = 10,
    InterExitStage = 11,
    RvUnLockGameMode = 12,
    RvUnLockGameModePopup = 13,
    RvUnLockBasePopup = 14,
    RvInviteCharacterPopup = 15,
    RvDrillGet = 16,
};
RH_ENUM_NAMES(AdsType, "None", "RvAdsFail", "InterAdsFail", "RvSkipStage", "RvBoxOpen", "RvClearRewardGet",
              "RvClearAddGold", "InterClearNext", "InterReplay", "RvPunchGet", "RvCharacterGet", "InterExitStage",
              "RvUnLockGameMode", "RvUnLockGameModePopup", "RvUnLockBasePopup", "RvInviteCharacterPopup", "RvDrillGet")

enum class ErrorType : std::int32_t { Ads = 0, Internet = 1, Gold = 2, Stage = 3 };
// ErrorType has no None either: a zeroed value reads as Ads, not as the absence of an error.
RH_ENUM_NAMES(ErrorType, "Ads", "Internet", "Gold", "Stage")

enum class SoundType : std::int32_t {
    None = 0,
    Button = 1,
    DieEnemy = 2,
    WeaponDrill = 3,
    Win = 4,
    Fail = 5,
    Rolling = 6
};
RH_ENUM_NAMES(SoundType, "None", "Button", "DieEnemy", "WeaponDrill", "Win", "Fail", "Rolling")

// No None: 0 is a real effect.
enum class EffectType : std::int32_t {
    // A zeroed or defaulted value therefore means this effect, so "no effect" has to be expressed
    // some other way.
    PunchExplosion = 0,
    MissileExplosion = 1,
    BombExplosion = 2,
    BloodExplosion = 3,
    BloodDrip = 4,
    ShieldExplosion = 5,
    HeadExplosion = 6,
    GloveExplosion = 7,
    DieWater = 8,
};
RH_ENUM_NAMES(EffectType, "PunchExplosion", "MissileExplosion", "BombExplosion", "BloodExplosion", "BloodDrip",
              "ShieldExplosion", "HeadExplosion", "GloveExplosion", "DieWater")

enum class WeaponType : std::int32_t { None = 0, Punch = 1, Drill = 2, Glove = 3, Hand = 4 };
RH_ENUM_NAMES(WeaponType, "None", "Punch", "Drill", "Glove", "Hand")

enum class FacialType : std::int32_t { None = 0, Smile = 1, Angry = 2, Die = 3, Launch = 4, Scare = 5 };
RH_ENUM_NAMES(FacialType, "None", "Smile", "Angry", "Die", "Launch", "Scare")

enum class MotionType : std::int32_t { None = 0, Idle = 1, Scare = 2, Dance = 3 };
// Scare is 2 here but 5 in FacialType, so a matching face and motion must be chosen by name, not
// by casting.
RH_ENUM_NAMES(MotionType, "None", "Idle", "Scare", "Dance")

// "Destory" is spelled as content and saves have it.
enum class SwitchType : std::int32_t {
    None = 0,
    Ani = 1,
    Move = 2,
    Destory = 3,
    Bomb = 4,
    JointDisconnect = 5,
    JointDisconnectSplit = 6,
    RigBodyTypeDynamic = 7,
    RigBodyTypeKinematic = 8,
    HingeUseMotor = 9,
    HingeDisconnect = 10,
};
RH_ENUM_NAMES(SwitchType, "None", "Ani", "Move", "Destory", "Bomb", "JointDisconnect", "JointDisconnectSplit",
              "RigBodyTypeDynamic", "RigBodyTypeKinematic", "HingeUseMotor", "HingeDisconnect")

enum class ShieldDirection : std::int32_t { None = 0, Right = 1, Left = 2 };
RH_ENUM_NAMES(ShieldDirection, "None", "Right", "Left")

enum class AniEndEventType : std::int32_t { None = 0, Remove = 1, Off = 2, Ani = 3, StageLoading = 4, ResultClear = 5 };
RH_ENUM_NAMES(AniEndEventType, "None", "Remove", "Off", "Ani", "StageLoading", "ResultClear")

enum class BaseCharacterState : std::int32_t { None = 0, Idle = 1, Walk = 2 };
// BaseCharacter draws a random state by casting a number from 1 to its STATE_COUNT - 1, so the
// states after None must stay contiguous, and a new one is drawn only once that count is raised
// too.
RH_ENUM_NAMES(BaseCharacterState, "None", "Idle", "Walk")
