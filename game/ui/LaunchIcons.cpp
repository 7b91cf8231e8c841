/*
 * Shows as many launch icons as asked, first giving them the equipped punch's picture if that
 * punch has changed.
 */
#include "game/ui/LaunchIcons.h"

#include <fmt/format.h>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIShow.h"

void LaunchIcons::Describe(eng::Fields& f) {
    f("m_imgMissiles", m_imgMissiles);
}

void LaunchIcons::Show(int count) {
    Refresh();
    for (size_t i = 0; i < m_imgMissiles.size(); ++i) UIShow::Set(m_imgMissiles[i], static_cast<int>(i) < count);
}

void LaunchIcons::Refresh() {
    const int punchId = UserDataManager::instance()->EquipPunchId();
    if (punchId == missileIconPunch) return;
    const TablePunchInfo* punch = TableManager::instance()->GetPunchInfo(punchId);
    // An id missing from the table keeps the old pictures and is not remembered, so the next Show
    // looks it up again.
    if (!punch) return;
    const std::string path = fmt::format("Image/Punch/{}", punch->image);
    bool all = true;
    for (auto& icon : m_imgMissiles)
        if (auto* o = icon.get()) all = UIShow::Sprite(o->GetComponent<eng::Image>(), path) && all;
    if (!all) eng::Log::Warning("UIPlay: launch icon picture {} did not load", path);
    // Remembered even after a failed load, so the warning comes once per punch change and not on
    // each Show.
    missileIconPunch = punchId;
}
