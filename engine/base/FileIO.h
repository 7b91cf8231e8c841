#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Reads a file that must be a regular file (a link to one is fine) of at most
/// maxBytes. A folder, a pipe, a device, a missing or a larger file gives none,
/// and error says why; nothing here can block or read without end.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string* error = nullptr);

/// Writes text as the file's whole new content: into a temporary file beside it,
/// synced, then renamed over it, so that a kill at any moment leaves either the
/// old file or the new one. False (error says why) when it could not.
bool WriteFileWhole(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

/// Whether a file the game writes (appends to) may be opened: absent, or a regular
/// file. A folder, a pipe or a device there is refused (error says which).
bool WritableFileKind(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace eng
