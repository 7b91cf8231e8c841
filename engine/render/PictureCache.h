#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/render/Bitmap.h"

namespace eng {

/// Drawn pictures kept by what they were drawn from, so a start draws only what changed: in
/// the process (tests and the stage checker start the game many times) and on disk in the
/// user's cache folder. A file that is damaged, cut short or from another version of the
/// drawing code is not used, and is written again.
class PictureCache {
public:
    struct Key {
        std::uint64_t a = 0, b = 0;
        bool operator==(const Key&) const = default;
    };
    /// The key of a drawing's source under the given version of the code that draws it.
    static Key KeyOf(std::string_view source, std::uint32_t version);

    static std::optional<Bitmap> Find(const Key& key);
    /// The size of a kept picture, without reading its pixels: from the process, or from the
    /// head of its file when that is sound (Find still checks the whole file).
    static std::optional<std::pair<int, int>> SizeOf(const Key& key);
    static void Store(const Key& key, const Bitmap& picture);

    /// Where pictures are kept on disk: "RH_PICTURE_CACHE" when set ("off" or empty: nowhere),
    /// else "rubberhook/pictures" in $XDG_CACHE_HOME or ~/.cache.
    static std::filesystem::path Folder();
    /// Waits until every picture stored so far is on disk (they are written on a thread of their own).
    static void FinishWriting();
    /// Forgets what the process holds (the files stay).
    static void ForgetInProcess();
};

}  // namespace eng
