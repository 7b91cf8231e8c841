#pragma once
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/Log.h"

namespace eng {

/// The value under key when it has T's kind (a finite number for numbers);
/// otherwise fallback, with one log line naming the file and the key. An
/// absent key gives fallback quietly. J is either of nlohmann's JSON types.
template <class T, class J>
T JsonValue(const J& j, const char* key, T fallback, std::string_view file) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    bool ok = false;
    const char* kind = "";
    if constexpr (std::is_same_v<T, bool>) {
        ok = it->is_boolean();
        kind = "true or false";
    } else if constexpr (std::is_integral_v<T>) {
        ok = it->is_number_integer();
        kind = "a whole number";
    } else if constexpr (std::is_floating_point_v<T>) {
        ok = it->is_number() && std::isfinite(it->template get<double>());
        kind = "a finite number";
    } else {
        ok = it->is_string();
        kind = "text";
    }
    if (!ok) {
        Log::Error("{}: \"{}\": expected {}, got {}", file, key, kind, it->dump());
        return fallback;
    }
    return it->template get<T>();
}

}  // namespace eng
