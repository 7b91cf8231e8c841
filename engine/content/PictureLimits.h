#pragma once
#include <filesystem>

namespace eng {

/// The largest picture the game decodes: a side of 8192 pixels and 16.7
/// million pixels in all (64 MB decoded).
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

/// Reads a PNG's declared size from its header, before anything is decoded;
/// false (with a log line naming the file) when it is over the limits. Files
/// that are not PNG are left to their decoder.
bool PictureWithinLimits(const std::filesystem::path& file);

}  // namespace eng
