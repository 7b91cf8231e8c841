#pragma once
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

class DrawContext;

/// Something a camera draws. Renderers are drawn by sorting order, then
/// from far to near along the camera's view.
class Renderer : public Component {
public:
    /// Draw order: higher draws later, over lower (within a sorting group, inside the group's place)
    int sortingOrder = 0;
    /// Material slots (slot 0 tints; further slots lay their main texture on
    /// top, as a face on a head).
    std::vector<Asset<Material>> materials;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

    virtual void Draw(DrawContext& ctx) = 0;

    static const std::vector<Renderer*>& All();

    int MaterialCount() const;
    /// The material shared with every other user of it.
    Material* SharedMaterial(int slot = 0) const;
    /// This renderer's own copy, made on first use, so changes stay here.
    Material* GetMaterial(int slot = 0);
    void SetSharedMaterial(int slot, std::shared_ptr<Material> material);

protected:
    void ResolveMaterials() const;
    mutable std::vector<std::shared_ptr<Material>> live_;
    mutable std::vector<char> own_;
    mutable bool resolved_ = false;
};

}  // namespace eng
