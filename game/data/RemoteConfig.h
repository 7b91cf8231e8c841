#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// Remote configuration variables as text, from the content's
/// "Config/remote_config.json", each overridden by the same variable in a
/// "remote_config.json" of the data folder (so a tester can set one value).
class RemoteConfig {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";

    /// Reads both files now; a missing file gives no values, a broken one a log line.
    static RemoteConfig Read();
    /// Variables from JSON text: strings as they are, numbers and bools as their text.
    bool Merge(std::string_view json, std::string_view from);

    /// The variable's text, if present and not empty.
    std::optional<std::string> Get(std::string_view name) const;
    std::optional<int> GetInt(std::string_view name) const;
    std::optional<double> GetNumber(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};
