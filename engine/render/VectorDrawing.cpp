/*
 * Turns a JSON drawing into a bitmap, or takes the bitmap from the picture cache when the same
 * text was drawn before. RasteriseFile reads the text for Rasterise, which tries the cache, calls
 * Draw on a miss and stores a result worth keeping. Draw turns the shapes one after another into
 * triangles on a double-size picture and halves it at the end. Trouble in one shape leaves the
 * others to be drawn, while a document that is no object or has no usable size gives no picture.
 */
#include "engine/render/VectorDrawing.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string_view>

#include "engine/content/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/Geometry.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftRaster.h"

namespace eng {

namespace {

// A centre at 64 lands at 128 on the raster. This must agree with the doubled bitmap and the
// Downsampled2x call in Draw, which do not read this constant.
constexpr float kScale = 2;
// Raise when the drawing code here changes what a drawing looks like: it keys the picture cache.
constexpr std::uint32_t kDrawingVersion = 1;

/// Notes whether anything was logged while it lives: a drawing that needed a warning is drawn
/// (and warned about) again on every load rather than kept.
class LogWatch {
public:
    // The sink holds a pointer to this object, so the watch must stay where it is. It passes lines
    // on to the sink it replaced, and a line of any level clears the mark.
    LogWatch()
        : previous_(Log::SetSink([this](const LogLine& line) {
              clean_ = false;
              if (previous_)
                  previous_(line);
              else
                  Log::Print(line);
          })) {}
    // Puts the earlier sink back, so nested watches must end in the reverse order of their making.
    ~LogWatch() { Log::SetSink(std::move(previous_)); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;
    bool Clean() const { return clean_; }

private:
    bool clean_ = true;
    Log::Sink previous_;
};

void Emit(SoftRaster& raster, std::vector<Vertex2D>& v, const geom::Points& tris, Color32 c) {
    v.clear();
    for (auto p : tris) v.push_back({p * kScale, c, {0, 0}});
    raster.Triangles(v.data(), static_cast<int>(v.size()), nullptr, false);
}

// None when the field is missing, is no string or does not parse; the caller then leaves out that
// fill or stroke. Opacity multiplies the colour's own alpha: 0.5 on 0.8 gives 0.4.
std::optional<Color32> ColorOf(const nlohmann::json& s, const char* key) {
    if (!s.contains(key) || !s[key].is_string()) return std::nullopt;
    auto c = Color::FromHex(s[key].get<std::string>());
    if (!c) return std::nullopt;
    float alpha = s.value("opacity", 1.0f);
    c->a *= alpha;
    return Color32::From(*c);
}

// The default covers a missing or too short array; an entry that is not a number throws instead,
// into the handler in Draw.
glm::vec2 Vec(const nlohmann::json& s, const char* key, glm::vec2 def = {0, 0}) {
    if (!s.contains(key) || !s[key].is_array() || s[key].size() < 2) return def;
    return {s[key][0].get<float>(), s[key][1].get<float>()};
}

}  // namespace

namespace {
// Raising either version makes the stored pictures miss. Drawing version 1 with raster version 7
// would give 1007; the two cannot run together while the raster version stays below 1000.
PictureCache::Key KeyOfDrawing(std::string_view text) {
    return PictureCache::KeyOf(text, kDrawingVersion * 1000 + SoftRaster::kVersion);
}
}  // namespace

std::optional<std::pair<int, int>> VectorDrawing::KeptSize(std::string_view text) {
    return PictureCache::SizeOf(KeyOfDrawing(text));
}

// The name serves the log only and is not in the key, so files with identical text share one
// stored picture.
std::optional<Bitmap> VectorDrawing::Rasterise(std::string_view text, std::string_view name) {
    const auto key = KeyOfDrawing(text);
    if (auto kept = PictureCache::Find(key)) return kept;
    LogWatch watch;
    bool drawnShapes = false;
    auto drawn = Draw(text, name, drawnShapes);
    if (drawn && drawnShapes && watch.Clean()) PictureCache::Store(key, *drawn);
    return drawn;
}

std::optional<Bitmap> VectorDrawing::Draw(std::string_view text, std::string_view name, bool& drawnShapes) {
    // With exceptions turned off, broken syntax yields a discarded value, which is not an object
    // either, so one check covers both.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Drawing {} is not a JSON object", name);
        return std::nullopt;
    }
    const int w = JsonValue<int>(j, "width", 0, name), h = JsonValue<int>(j, "height", 0, name);
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        Log::Error("Drawing {} needs a width and height between 1 and 4096", name);
        return std::nullopt;
    }
    // Leaves drawnShapes as the caller set it, false, which keeps Rasterise from storing the blank
    // picture.
    if (JsonValue<bool>(j, "renderTexture", false, name)) return Bitmap(w, h);
    // A misspelt field would silently draw the shape without it: say so.
    static constexpr std::string_view kPictureFields[] = {"width", "height", "pixelsPerUnit",
                                                          "pivot", "shapes", "renderTexture"};
    static constexpr std::string_view kShapeFields[] = {"type", "center", "radius",      "size",  "points",
                                                        "fill", "stroke", "strokeWidth", "width", "opacity"};
    auto known = [](std::span<const std::string_view> fields, const std::string& key) {
        return std::find(fields.begin(), fields.end(), key) != fields.end();
    };
    for (const auto& [key, value] : j.items())
        if (!known(kPictureFields, key)) Log::Warning("Drawing {}: unknown field \"{}\"", name, key);
    // Anything further out than this cannot reach the picture; it is content gone wrong.
    const float reach = 16.0f * static_cast<float>(std::max(w, h));
    // Refuses NaN and infinity too. For a 128 by 64 picture the limit is 2048 on either side of
    // zero.
    auto inReach = [reach](float v) { return std::isfinite(v) && std::abs(v) <= reach; };
    // Drawn straight into a clear picture at twice the size: no device, no copy out.
    Bitmap big(w * 2, h * 2);
    SoftRaster raster(big);
    std::vector<Vertex2D> scratch;
    if (j.contains("shapes") && j["shapes"].is_array()) {
        size_t index = 0;
        for (const auto& s : j["shapes"]) {
            // Raised before any skip, so messages give the shape's place in the array, counted
            // from 1.
            ++index;
            if (!s.is_object()) continue;
            for (const auto& [key, value] : s.items())
                if (!known(kShapeFields, key))
                    Log::Warning("Drawing {}: shape {} has an unknown field \"{}\"", name, index, key);
            // Reading a field of the wrong type throws; catching inside the loop gives up this
            // shape only.
            try {
                const std::string type = s.value("type", "");
                geom::Points outline;
                bool closed = true;
                if (type == "circle") {
                    outline = geom::CircleOutline(Vec(s, "center"), s.value("radius", 0.0f), 0);
                    // Sets a floor on roundness: an outline of 20 points is built again with 48, a
                    // finer one stands.
                    if (outline.size() < 48)
                        outline = geom::CircleOutline(Vec(s, "center"), s.value("radius", 0.0f), 48);
                } else if (type == "rect") {
                    outline = geom::RoundedRectOutline(Vec(s, "center"), Vec(s, "size"), s.value("radius", 0.0f), 8);
                } else if (type == "capsule") {
                    outline = geom::CapsuleOutline(Vec(s, "center"), Vec(s, "size"), 16);
                } else if (type == "polygon" || type == "line") {
                    for (const auto& p : s.value("points", nlohmann::json::array()))
                        if (p.is_array() && p.size() >= 2) outline.push_back({p[0].get<float>(), p[1].get<float>()});
                    closed = type == "polygon";
                } else {
                    Log::Warning("Drawing {}: shape {} has an unknown type \"{}\"", name, index, type);
                    continue;
                }
                // A line may give its thickness under either name; `strokeWidth` wins when both
                // are present.
                const float sw = s.value("strokeWidth", s.value("width", 0.0f));
                const bool sane = inReach(s.value("radius", 0.0f)) && inReach(sw) &&
                                  std::all_of(outline.begin(), outline.end(),
                                              [&](glm::vec2 p) { return inReach(p.x) && inReach(p.y); });
                if (!sane) {
                    Log::Warning(
                        "Drawing {}: shape {} has a number that is not finite or lies far off the picture; "
                        "skipped",
                        name, index);
                    continue;
                }
                // The fill goes down before the stroke so that the stroke covers its edge. An open
                // line has no inside and skips this.
                if (closed) {
                    if (auto fill = ColorOf(s, "fill")) Emit(raster, scratch, geom::Triangulate(outline), *fill);
                }
                auto stroke = ColorOf(s, "stroke");
                if (stroke && sw > 0) {
                    geom::Points tris;
                    geom::StrokeTriangles(outline, {sw}, closed, 12, tris);
                    Emit(raster, scratch, tris, *stroke);
                }
            } catch (const nlohmann::json::exception& e) {
                Log::Warning("Drawing {}: shape {} is malformed: {}", name, index, e.what());
            }
        }
    }
    drawnShapes = true;
    return big.Downsampled2x();
}

std::optional<Bitmap> VectorDrawing::RasteriseFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error("Drawing {} could not be read", file.string());
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Rasterise(ss.str(), file.string());
}

}  // namespace eng
