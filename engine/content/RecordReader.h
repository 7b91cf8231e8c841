#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace eng {

/// Reads a described record from a JSON object: a component's fields in a
/// template, a settings file, a saved record. Every field the description
/// names takes its JSON value when present; a value of the wrong kind leaves
/// the field as it was and makes one log line naming the file and the field.
class RecordReader : public Fields {
public:
    /// label names the record in log lines ("Enemy", "ads"); prefix, when set,
    /// comes before it (the object path in a template).
    RecordReader(const nlohmann::ordered_json& object, std::string file, std::string label, std::string prefix = {});
    ~RecordReader() override;

    /// Logs every key of the object (and of nested records) the description did not name.
    void ReportUnknown();
    /// Values of the wrong kind met so far.
    int Errors() const { return errors_; }

    using Fields::operator();
    void operator()(const char* name, bool& v) override;
    void operator()(const char* name, int& v) override;
    void operator()(const char* name, float& v) override;
    void operator()(const char* name, std::string& v) override;
    void operator()(const char* name, glm::vec2& v) override;
    void operator()(const char* name, glm::vec3& v) override;
    void operator()(const char* name, glm::vec4& v) override;
    void operator()(const char* name, Color& v) override;
    void operator()(const char* name, AnimationCurve& v) override;

protected:
    void EnumField(const char* name, int& v, std::span<const char* const> names) override;
    /// References point into a template: only the template loader reads them.
    void RefField(const char* name, RefBase& r, RefResolver resolve) override;
    void AssetField(const char* name, AssetBase& a) override;
    void NestedField(const char* name, const std::function<void(Fields&)>& describe) override;
    void ListField(const char* name, ListAccess& list) override;

    /// The file that wrote the field (a template's field may come from an outer one).
    virtual std::string FileOf(const char* name) const;
    /// Keys of the top level that are no field but are read elsewhere.
    virtual bool KnownElsewhere(const std::string&) const { return false; }

    /// The field's value, marked as read; null when absent.
    const nlohmann::ordered_json* Take(const char* name);
    /// "prefix: Label.field" (or "Label.field[i]" inside a list) for log lines.
    std::string Where(const char* name) const;
    void Wrong(const char* name, std::string_view expected, const nlohmann::ordered_json& got);
    bool TopLevel() const { return contexts_.size() == 1; }

private:
    struct Context {
        const nlohmann::ordered_json* object;
        std::set<std::string> seen;
        std::string label;
    };
    void ReportUnknownIn(const Context& ctx);

    std::string file_;
    std::string prefix_;
    std::vector<Context> contexts_;
    const nlohmann::ordered_json* element_ = nullptr;
    std::string elementLabel_, pendingLabel_;
    int errors_ = 0;
};

/// What reading a record from JSON text came to.
struct RecordRead {
    std::string parseError;  ///< set when the text is no JSON object
    int errors = 0;          ///< values of the wrong kind
    bool Whole() const { return parseError.empty() && errors == 0; }
};

/// Parses text and reads the fields describe names. Values of the wrong kind
/// are logged and skipped; unknown keys are logged when logUnknown is set.
RecordRead ReadRecord(std::string_view text, const std::function<void(Fields&)>& describe, const std::string& file,
                      const std::string& label, bool logUnknown);

template <class R>
RecordRead ReadRecord(std::string_view text, R& record, const std::string& file, const std::string& label,
                      bool logUnknown) {
    return ReadRecord(
        text, [&record](Fields& f) { record.Describe(f); }, file, label, logUnknown);
}

}  // namespace eng
