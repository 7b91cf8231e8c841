#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

/// The input as text (bytes as they are; readers must cope with any).
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Log lines are dropped: a fuzzer makes millions and only crashes matter.
/// RH_FUZZ_LOG=1 prints them, to see why an input was refused.
void QuietLog();

/// A folder of this process's own in memory (or the temp folder) for files a
/// reader insists on opening by path; emptied at exit.
const std::filesystem::path& ScratchDir();

}  // namespace fuzz
