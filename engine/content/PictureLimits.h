#pragma once
#include <filesystem>
#include <memory>

namespace eng {

/// The largest picture the game decodes: a side of 8192 pixels and 16.7
/// million pixels in all (64 MB decoded).
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

/// Reads a PNG's declared size from its header, before anything is decoded;
/// false (with a log line naming the file) when it is over the limits. Files
/// that are not PNG are left to their decoder.
bool PictureWithinLimits(const std::filesystem::path& file);

/// Decoded pictures held at once take at most this much, all together: each is
/// under its own cap, yet many of them could still fill the memory.
inline constexpr long long kPictureBudgetBytes = 512LL * 1024 * 1024;

/// Reserves a picture's decoded size (4 bytes a pixel, from its header) for as
/// long as the token lives; none, with a log line, when the picture is over the
/// limits or would overrun the budget. Files that are not PNG reserve nothing.
std::shared_ptr<const void> ReservePicture(const std::filesystem::path& file);
/// Decoded bytes reserved now.
long long PictureBytesInUse();

}  // namespace eng
