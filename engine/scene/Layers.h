#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The 32 object layers by name; content names them in "Config/Layers".
class Layers {
public:
    static constexpr int kCount = 32;
    static int NameToLayer(std::string_view name);  ///< -1 when unknown
    static std::string LayerToName(int layer);
    static void SetNames(const std::vector<std::string>& names);
    static void Reset();  ///< back to the built-in names
};

}  // namespace eng
