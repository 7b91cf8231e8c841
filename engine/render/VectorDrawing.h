#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/render/Bitmap.h"

namespace eng {

/// Pictures described as shapes in JSON and rasterised when loaded:
///   { "width": 128, "height": 128, "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
///     "shapes": [ { "type": "circle", "center": [64, 64], "radius": 60,
///                   "fill": "#FFD23F", "stroke": "#333333", "strokeWidth": 4 },
///                 { "type": "rect", "center": [x, y], "size": [w, h], "radius": r, ... },
///                 { "type": "capsule", "center": [x, y], "size": [w, h], ... },
///                 { "type": "polygon", "points": [[x, y], ...], ... },
///                 { "type": "line", "points": [[x, y], ...], "width": 4, "stroke": "#..." } ] }
/// Coordinates are pixels from the top-left corner. Edges are smoothed by
/// drawing at twice the size and halving. { "width": w, "height": h,
/// "renderTexture": true } is an empty picture a camera draws into. A drawing
/// drawn once is kept (PictureCache) and not drawn again.
class VectorDrawing {
public:
    static std::optional<Bitmap> Rasterise(std::string_view json, std::string_view nameForLog = "<drawing>");
    static std::optional<Bitmap> RasteriseFile(const std::filesystem::path& file);
    /// The size of the drawing's picture when the picture cache holds it, read without its
    /// pixels; none when it must be drawn.
    static std::optional<std::pair<int, int>> KeptSize(std::string_view json);

private:
    /// drawnShapes: false for an empty picture to draw into (nothing worth keeping).
    static std::optional<Bitmap> Draw(std::string_view json, std::string_view nameForLog, bool& drawnShapes);
};

}  // namespace eng
