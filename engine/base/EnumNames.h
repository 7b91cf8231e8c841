#pragma once
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

namespace eng {

/// Position of name in an enumeration's name list; none when it is not there.
inline std::optional<int> EnumIndexOf(std::span<const char* const> names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<int>(i);
    return std::nullopt;
}

/// The value named name, for an enumeration with RH_ENUM_NAMES.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto i = EnumIndexOf(EnumNameList(E{}), name);
    return i ? std::optional<E>(static_cast<E>(*i)) : std::nullopt;
}

}  // namespace eng

/// Names an enumeration's values, in value order from 0. Written beside the
/// enum, in its namespace, so that argument-dependent lookup finds
/// EnumNameList(e) (read by content fields), ToString(e) and EnumCount(e).
#define RH_ENUM_NAMES(Enum, ...)                                         \
    inline constexpr const char* const k##Enum##Names[] = {__VA_ARGS__}; \
    inline std::span<const char* const> EnumNameList(Enum) {             \
        return k##Enum##Names;                                           \
    }                                                                    \
    inline const char* ToString(Enum e) {                                \
        const auto i = static_cast<std::size_t>(e);                      \
        return i < std::size(k##Enum##Names) ? k##Enum##Names[i] : "";   \
    }                                                                    \
    inline constexpr int EnumCount(Enum) {                               \
        return static_cast<int>(std::size(k##Enum##Names));              \
    }
