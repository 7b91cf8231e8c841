/*
 * Collects configuration variables as text in one map, and converts them to numbers only when
 * asked. Read merges the content's file first and the data folder's file second, so the later
 * merge replaces variables of the same name and leaves the others. The typed getters go through
 * Get, so a missing or empty variable gives nullopt there too.
 */
#include "game/data/RemoteConfig.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/FileIO.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

RemoteConfig RemoteConfig::Read() {
    RemoteConfig config;
    if (auto* res = eng::Resources::Current())
        if (auto text = res->ReadText(std::string("Config/") + FILE_NAME))
            config.Merge(*text, "Config/remote_config.json");
    if (auto* engine = eng::Engine::Current(); engine && !engine->Config().dataDir.empty()) {
        const auto file = engine->Config().dataDir / FILE_NAME;
        std::error_code ec;
        // symlink_status looks at the link itself, so a link with a missing target still counts as
        // present and its failed read is logged instead of being passed over as an absent file.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            std::string why;
            if (const auto text = eng::ReadSmallFile(file, eng::Resources::MAX_TEXT_BYTES, &why))
                config.Merge(*text, file.string());
            else
                eng::Log::Error("RemoteConfig: {}; its values are ignored", why);
        }
    }
    return config;
}

bool RemoteConfig::Merge(std::string_view json, std::string_view from) {
    // The false argument turns exceptions off; broken JSON comes back as a discarded value, which
    // is tested next.
    const auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Error("RemoteConfig: {} is not a JSON object; its values are ignored", from);
        return false;
    }
    // Null, arrays and nested objects are skipped, so a value merged earlier under that name
    // stays. An empty string does replace it, and Get then reports the variable as absent.
    for (const auto& [name, value] : j.items()) {
        if (value.is_string())
            values_[name] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values_[name] = value.dump();
    }
    return true;
}

std::optional<std::string> RemoteConfig::Get(std::string_view name) const {
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

namespace {
// The number must fill the text: "12" reads as an int, while "12.5", "12 " and "true" give
// nullopt, as does a value out of range.
template <class T>
std::optional<T> ParseWhole(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    T v{};
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int> RemoteConfig::GetInt(std::string_view name) const {
    return ParseWhole<int>(Get(name));
}

std::optional<double> RemoteConfig::GetNumber(std::string_view name) const {
    return ParseWhole<double>(Get(name));
}
