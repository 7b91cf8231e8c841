#pragma once
#include <string>

namespace eng {

/// Installed typefaces found the desktop's way: by family name, through fontconfig.
class FontLookup {
public:
    /// The file of the installed face of a family ("DejaVu Sans", "Quicksand:bold"), or empty when
    /// no face of that family is installed (fontconfig's nearest other family is not taken). With
    /// bold, a face fontconfig would only embolden does not count: the caller emboldens it itself.
    static std::string Find(const std::string& pattern, bool bold);
    /// A family name rather than a file: no folder and no font file's extension.
    static bool IsFamilyName(const std::string& name);
};

}  // namespace eng
