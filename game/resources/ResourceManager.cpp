/*
 * Chooses face textures and the arm-line material. The face getters each pass a general set and a
 * matching facial_B_ set to Pick, which prefers the equipped character's own face for the player
 * and otherwise draws a random general one. GetFacial maps an expression to these getters, and
 * GetMaterial goes by the equipped character's id alone.
 */
#include "game/resources/ResourceManager.h"

#include <algorithm>

#include "game/base/GameRandom.h"
#include "game/data/UserDataManager.h"

void ResourceManager::Describe(eng::Fields& f) {
    f("punchLineRendererM", punchLineRendererM);
    f("facial_Smile", facial_Smile);
    f("facial_Angry", facial_Angry);
    f("facial_Die", facial_Die);
    f("facial_Launch", facial_Launch);
    f("facial_Scare", facial_Scare);
    f("facial_B_Attack", facial_B_Attack);
    f("facial_B_Fail", facial_B_Fail);
    f("facial_B_Idle", facial_B_Idle);
    f("facial_B_Clear", facial_B_Clear);
    f("B_Type_Ids", B_Type_Ids);
}

// B_Type_Ids and the special set run in parallel. With B_Type_Ids {4, 7} and character 7 equipped,
// the answer is special[1]; if special holds just one face, the choice falls through to the
// general set. An empty general set then gives null.
std::shared_ptr<eng::Texture> ResourceManager::Pick(const Faces& general, const Faces& special, bool player) const {
    if (player) {
        const int id = UserDataManager::instance()->EquipChId();
        auto it = std::find(B_Type_Ids.begin(), B_Type_Ids.end(), id);
        if (it != B_Type_Ids.end()) {
            const size_t i = static_cast<size_t>(it - B_Type_Ids.begin());
            if (i < special.size()) return special[i].Shared();
        }
    }
    if (general.empty()) return nullptr;
    return general[static_cast<size_t>(GameRandom::Range(0, static_cast<int>(general.size()) - 1))].Shared();
}

std::shared_ptr<eng::Texture> ResourceManager::GetSmile(bool player) const {
    return Pick(facial_Smile, facial_B_Clear, player);
}
std::shared_ptr<eng::Texture> ResourceManager::GetAngry(bool player) const {
    return Pick(facial_Angry, facial_B_Fail, player);
}
std::shared_ptr<eng::Texture> ResourceManager::GetDie(bool player) const {
    return Pick(facial_Die, facial_B_Idle, player);
}
std::shared_ptr<eng::Texture> ResourceManager::GetLaunch(bool player) const {
    return Pick(facial_Launch, facial_B_Attack, player);
}
// The empty special set is never looked at, because player is false.
std::shared_ptr<eng::Texture> ResourceManager::GetScare() const {
    return Pick(facial_Scare, {}, false);
}

std::shared_ptr<eng::Texture> ResourceManager::GetFacial(FacialType type, bool player,
                                                         std::shared_ptr<eng::Texture> base) const {
    switch (type) {
        case FacialType::None:
            return base;
        case FacialType::Smile:
            return GetSmile(player);
        case FacialType::Angry:
            return GetAngry(player);
        case FacialType::Die:
            return GetDie(player);
        case FacialType::Launch:
            return GetLaunch(player);
        case FacialType::Scare:
            return GetScare();
    }
    // Reached only by a value outside the cases above, which keeps the base face.
    return base;
}

std::shared_ptr<eng::Material> ResourceManager::GetMaterial() const {
    if (punchLineRendererM.empty()) return nullptr;
    const int id = UserDataManager::instance()->EquipChId();
    // Character ids start at 1 while the list starts at 0. With three materials, id 3 gives entry
    // 2; ids 0 and 4 log an error and give entry 0. The size is cast to int so that a negative id
    // compares correctly.
    if (static_cast<int>(punchLineRendererM.size()) < id || id < 1) {
        eng::Log::Error("ResourceManager: no arm-line material for character {}; add one to punchLineRendererM", id);
        return punchLineRendererM.front().Shared();
    }
    return punchLineRendererM[static_cast<size_t>(id - 1)].Shared();
}
