#pragma once
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"

/// Face textures of the characters and the arm-line material of each character.
class ResourceManager : public SceneSingleton<ResourceManager> {
    RH_COMPONENT(ResourceManager)
public:
    void Describe(eng::Fields& f) override;

    std::shared_ptr<eng::Texture> GetSmile(bool player) const;
    std::shared_ptr<eng::Texture> GetAngry(bool player) const;
    std::shared_ptr<eng::Texture> GetDie(bool player) const;
    std::shared_ptr<eng::Texture> GetLaunch(bool player) const;
    std::shared_ptr<eng::Texture> GetScare() const;
    /// The face for an expression: base for None, the matching set otherwise
    /// (player: the equipped character's own set when it has one).
    std::shared_ptr<eng::Texture> GetFacial(FacialType type, bool player, std::shared_ptr<eng::Texture> base) const;
    std::shared_ptr<eng::Material> GetMaterial() const;

private:
    using Faces = std::vector<eng::Asset<eng::Texture>>;
    std::shared_ptr<eng::Texture> Pick(const Faces& general, const Faces& special, bool player) const;

    /// The drawn arm's material for each character, in character id order
    std::vector<eng::Asset<eng::Material>> punchLineRendererM;
    Faces facial_Smile;     ///< smiling faces, one picked at random (a clear)
    Faces facial_Angry;     ///< angry faces, one picked at random (a fail)
    Faces facial_Die;       ///< knocked-out faces, one picked at random
    Faces facial_Launch;    ///< launching faces, one picked at random
    Faces facial_Scare;     ///< frightened faces of the enemies, one picked at random
    Faces facial_B_Attack;  ///< the launching face of each character in B_Type_Ids, in that order
    Faces facial_B_Fail;    ///< the angry face of each character in B_Type_Ids, in that order
    Faces facial_B_Idle;    ///< the knocked-out face of each character in B_Type_Ids, in that order
    Faces facial_B_Clear;   ///< the smiling face of each character in B_Type_Ids, in that order
    /// The characters with faces of their own: as the player, they use the facial_B_ sets
    std::vector<int> B_Type_Ids;
};
