#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/physics/Collider2D.h"
#include "engine/terrain/AlphaMask.h"
#include "engine/terrain/MaskContour.h"
#include "engine/terrain/StampSettings.h"

namespace eng {

class DestructibleFixture;

/// How the sprite collides: chain loops (outlines without seams, for ground
/// that stays put), or boxes merged from the pixels (with mass, for a piece
/// on a dynamic body, which chains cannot give). Auto picks by the body.
enum class DestructibleColliders { Auto, Chains, Boxes };
RH_ENUM_NAMES(DestructibleColliders, "Auto", "Chains", "Boxes")

/// A filled area of a mask made in content when there is no picture to take it from.
struct MaskArea {
    StampShape shape = StampShape::Box;
    glm::vec2 center{0.0f};
    glm::vec2 size{1.0f, 1.0f};
    bool solid = true;  ///< false cuts it out of what came before
    void Describe(Fields& f);
};

/// A picture whose alpha mask can be cut away. Its colliders are the outlines
/// traced from the mask (outlines and holes), one part per chunk of the mask,
/// re-traced and rebuilt only where a stamp changed it. Pieces smaller than minIslandArea and strips one pixel thin are
/// removed from the mask when a stamp leaves them, so nothing too small to
/// collide well is left floating; larger cut-off pieces stay where they are.
class DestructibleSprite final : public Collider2D {
    RH_COMPONENT(DestructibleSprite)
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Cuts the stamp out at a world position. Returns whether any pixel changed.
    bool Stamp(glm::vec2 worldCenter, const StampSettings& stamp);
    /// Cuts along a path: a circle of the stamp's size swept from a to b.
    bool StampPath(glm::vec2 worldA, glm::vec2 worldB, const StampSettings& stamp);
    /// Stamps every sprite in the scene that the stamp reaches.
    static int StampAll(glm::vec2 worldCenter, const StampSettings& stamp);
    static int StampPathAll(glm::vec2 worldA, glm::vec2 worldB, const StampSettings& stamp);

    /// Shows another picture; the mask, and so the colliders, stay as they are.
    void ReplacePicture(const std::string& picturePath);
    /// Takes a new mask and rebuilds the colliders. With pixelsPerUnit the
    /// sprite takes the mask's size at that resolution, else it keeps its size.
    void SetMask(const AlphaMask& mask, float pixelsPerUnit = 0);
    /// The mask from a picture's alpha, or from the content's areas when it names none.
    void ReloadMask();

    // For the renderer.
    const std::string& Picture() const { return picture; }
    unsigned PictureVersion() const { return pictureVersion_; }
    const AlphaMask& Mask() const { return mask_; }
    /// Rises whenever the mask's pixels change.
    unsigned MaskVersion() const { return maskVersion_; }
    /// Mask pixels per unit of the object's local space.
    float MaskPixelsPerUnit() const;
    /// The mask's rectangle in local space: lower-left corner and size.
    glm::vec2 LocalOrigin() const;
    glm::vec2 LocalSize() const;

    float SolidArea() const;  ///< units², in local space
    bool IsSolidAt(glm::vec2 worldPoint) const;
    /// Whether any solid pixel lies within radius of the world point.
    bool AnySolidNear(glm::vec2 worldPoint, float radius) const;
    int LoopCount() const;
    int ChunksTracedLastTime() const { return contour_.ChunksTraced(); }

    int PartCount() const override;
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;
    void PrepareShapes() override;
    void OnBodyTypeChanged() override;
    bool ChainsEnclose() const override { return !boxes_; }
    /// Whether it collides with boxes now (else chains).
    bool UsesBoxes() const { return boxes_; }

private:
    friend class DestructibleFixture;

    bool CutPixels(glm::vec2 a, glm::vec2 b, const StampSettings& stamp, bool path);
    void Cleanup(int x0, int y0, int x1, int y1);
    void Changed(int x0, int y0, int x1, int y1);
    void CheckFixtures();
    glm::vec2 WorldToPixel(glm::vec2 world) const;  ///< pixel units, from the top-left corner
    std::uint8_t Threshold() const;

    std::string picture;  ///< resource path of the picture shown
    std::string mask;     ///< resource path of a picture whose alpha is the mask; empty: the picture's
    std::vector<MaskArea> maskAreas;
    glm::vec2 maskSize{10.0f, 5.0f};  ///< units, for a mask made of areas
    float pixelsPerUnit = 100;        ///< the picture's pixels per unit
    float maskPixelsPerUnit = 20;     ///< the mask's resolution (0: the picture's)
    glm::vec2 pivot{0.5f, 0.5f};
    float alphaThreshold = 0.5f;
    float hardness = 1;
    int chunkSize = 32;              ///< mask pixels a chunk side
    float simplifyTolerance = 0.5f;  ///< mask pixels
    float minIslandArea = 0.02f;     ///< units²
    DestructibleColliders colliders = DestructibleColliders::Auto;

    AlphaMask mask_;
    MaskContour contour_;
    unsigned maskVersion_ = 0;
    unsigned pictureVersion_ = 0;
    bool loaded_ = false;
    /// One chunk's shapes as last built, and what beyond the chunk they were built from.
    struct ChunkOutline {
        std::vector<ShapeDesc> shapes;  ///< local units
        std::vector<float> from;        ///< per open run: kept or not, and the points past its ends
        int loops = 0;                  ///< whole loops among the shapes
    };
    void BuildOutline(int chunk, ChunkOutline& out, const std::vector<float>& from) const;
    std::vector<ChunkOutline> outlines_;
    int openLoops_ = 0;  ///< outlines running through more than one chunk, kept
    struct Rect {
        int x0, y0, x1, y1;  ///< pixels, inclusive, rows from the top
    };
    bool WantsBoxes() const;
    void BuildBoxes(int chunk);
    bool boxes_ = false;
    int boxNx_ = 0, boxNy_ = 0;
    std::vector<std::vector<Rect>> boxChunks_;
    std::vector<int> boxDirty_;
    std::vector<DestructibleFixture*> fixtures_;
    std::vector<int> scratch_;
    int scratchMark_ = 0;  ///< the highest mark in scratch_
};

}  // namespace eng
