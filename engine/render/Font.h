#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/content/Resources.h"
#include "engine/render/Bitmap.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
RH_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight")

struct TextStyle {
    int sizePx = 24;
    Color32 color{255, 255, 255, 255};
    int outlinePx = 0;
    Color32 outlineColor{0, 0, 0, 255};
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< only the horizontal part is used here
    int wrapWidthPx = 0;                           ///< 0: no wrapping
    float lineSpacing = 1;
    bool bold = false;
};

/// A typeface with fallbacks: each character is drawn with the first face
/// that has it (Quicksand, then DejaVu Sans, then WenQuanYi Micro Hei for CJK).
/// Each face may have a drawn bold beside it; one without is emboldened.
/// The faces are installed families found by name (fontconfig), else the
/// files Debian's font packages install. Content may name its own:
/// Font/X.json { "files": ["Font/Title.ttf" or a family, "Noto Sans", ...],
/// "boldFiles": ["Font/Title-Bold.ttf" or "Noto Sans:bold", ...] }.
class Font : public Resource {
public:
    ~Font() override;
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<Font> LoadFile(const std::filesystem::path& file, Resources& from);
    /// boldFiles[i] is the bold of files[i]; empty or missing: files[i] emboldened.
    static std::shared_ptr<Font> FromFiles(std::vector<std::string> files, std::vector<std::string> boldFiles = {});
    /// The game's default face with its CJK fallback.
    static std::shared_ptr<Font> Default();
    static void ReleaseDefault();

    /// The text laid out in lines, drawn in a tight picture (lines aligned
    /// horizontally within the widest line or the wrap width).
    Bitmap Render(std::string_view utf8, const TextStyle& style);
    /// Width and height in pixels that Render would give.
    std::pair<int, int> Measure(std::string_view utf8, const TextStyle& style);
    int LineHeight(int sizePx);
    /// The characters of the text that no face of this font draws (line breaks aside), each once.
    std::u32string Missing(std::string_view utf8);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
