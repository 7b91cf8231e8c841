/*
 * Fills a record's fields from JSON as its description names them one by one. Take finds the value
 * and marks the key as seen, the typed overload checks and converts it, and Wrong logs and counts
 * a mismatch. Nested objects push a context with its own seen set, while list elements are handed
 * over through element_. Unknown keys are those left out of the seen set, so they can only be
 * reported after the description has run.
 */
#include "engine/content/RecordReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace eng {

using Json = nlohmann::ordered_json;

namespace {

/// A number that is one as a float too (1e300 is not: it would be infinite).
bool FiniteFloat(const Json& j, float& out) {
    // The range is checked as a double before the cast, and out is written only on success, so a
    // caller may pass the field itself.
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads minN to maxN numbers from an array or from an object keyed x, y, z, w or r, g, b, a. A
// failure can leave out partly written, so callers pass a scratch buffer. maxN must not exceed 4,
// the length of the name tables.
bool Numbers(const Json& j, float* out, size_t minN, size_t maxN) {
    if (j.is_array()) {
        if (j.size() < minN || j.size() > maxN) return false;
        for (size_t i = 0; i < j.size(); ++i)
            if (!FiniteFloat(j[i], out[i])) return false;
        return true;
    }
    if (j.is_object()) {
        static const char* axes[] = {"x", "y", "z", "w"};
        static const char* channels[] = {"r", "g", "b", "a"};
        size_t n = 0;
        for (size_t i = 0; i < maxN; ++i) {
            // The scan stops at the first gap: {"x":1,"z":3} counts one number and fails where two
            // are needed.
            const char* k = j.contains(axes[i]) ? axes[i] : channels[i];
            if (!j.contains(k)) break;
            if (!FiniteFloat(j[k], out[i])) return false;
            ++n;
        }
        // Comparing with the object's size refuses stray keys, so {"x":1,"y":2,"q":3} is no vec2.
        return n >= minN && n == j.size();
    }
    return false;
}

/// A whole number that fits an int: an integer, or a float with no fraction.
std::optional<int> WholeInt(const Json& j) {
    constexpr auto lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<double>(std::numeric_limits<int>::max());
    // Unsigned values come first because is_number_integer is true for them too, and one above the
    // int64 range would wrap to a negative there.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 3.0 gives 3 and 3.5 gives nothing. The range test comes before the cast, which is
        // undefined for a double outside int; NaN fails the comparisons.
        if (d >= lo && d <= hi && d == std::trunc(d)) return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

RecordReader::RecordReader(const Json& object, std::string file, std::string label, std::string prefix)
    : file_(std::move(file)), prefix_(std::move(prefix)) {
    // Only a pointer to the object is kept, so the JSON must outlive the reader.
    contexts_.push_back({&object, {}, std::move(label)});
}

RecordReader::~RecordReader() = default;

// Covers the top level only, to be called once the description has run; NestedField has already
// reported each nested record.
void RecordReader::ReportUnknown() {
    ReportUnknownIn(contexts_.back());
}

void RecordReader::operator()(const char* name, bool& v) {
    if (auto* j = Take(name)) {
        if (j->is_boolean())
            v = j->get<bool>();
        else
            Wrong(name, "true or false", *j);
    }
}

void RecordReader::operator()(const char* name, int& v) {
    if (auto* j = Take(name)) {
        if (auto n = WholeInt(*j))
            v = *n;
        else
            Wrong(name, "a whole number", *j);
    }
}

void RecordReader::operator()(const char* name, float& v) {
    if (auto* j = Take(name)) {
        if (!FiniteFloat(*j, v)) Wrong(name, "a number", *j);
    }
}

void RecordReader::operator()(const char* name, std::string& v) {
    if (auto* j = Take(name)) {
        if (j->is_string())
            v = j->get<std::string>();
        else
            Wrong(name, "text", *j);
    }
}

void RecordReader::operator()(const char* name, glm::vec2& v) {
    if (auto* j = Take(name)) {
        float f[4];
        // A third number is accepted and dropped: [1, 2, 9] reads as (1, 2).
        if (Numbers(*j, f, 2, 2) || Numbers(*j, f, 3, 3))
            v = {f[0], f[1]};
        else
            Wrong(name, "[x, y]", *j);
    }
}

void RecordReader::operator()(const char* name, glm::vec3& v) {
    if (auto* j = Take(name)) {
        float f[4] = {0, 0, 0, 0};
        // With two numbers z becomes 0; the field's former z is not kept.
        if (Numbers(*j, f, 2, 3))
            v = {f[0], f[1], f[2]};
        else
            Wrong(name, "[x, y, z]", *j);
    }
}

void RecordReader::operator()(const char* name, glm::vec4& v) {
    if (auto* j = Take(name)) {
        float f[4] = {0, 0, 0, 0};
        if (Numbers(*j, f, 4, 4))
            v = {f[0], f[1], f[2], f[3]};
        else
            Wrong(name, "[x, y, z, w]", *j);
    }
}

void RecordReader::operator()(const char* name, Color& v) {
    if (auto* j = Take(name)) {
        // Alpha starts at 1, so three numbers give an opaque colour.
        float f[4] = {1, 1, 1, 1};
        if (j->is_string()) {
            if (auto c = Color::FromHex(j->get<std::string>()))
                v = *c;
            else
                Wrong(name, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", *j);
        } else if (Numbers(*j, f, 3, 4)) {
            v = {f[0], f[1], f[2], f[3]};
        } else {
            Wrong(name, "a colour", *j);
        }
    }
}

void RecordReader::operator()(const char* name, AnimationCurve& v) {
    auto* j = Take(name);
    if (!j) return;
    if (j->is_string()) {
        const auto preset = j->get<std::string>();
        if (preset == "linear")
            v = AnimationCurve::Linear();
        else if (preset == "easeInOut")
            v = AnimationCurve::EaseInOut();
        else
            Wrong(name, "a curve preset (\"linear\", \"easeInOut\") or keys", *j);
        return;
    }
    // Keys may stand as a bare list or under "keys" in an object; an object without that key falls
    // through to the list check and is refused.
    const Json* keys = j->is_object() && j->contains("keys") ? &(*j)["keys"] : j;
    if (!keys->is_array()) {
        Wrong(name, "a curve: a list of [time, value(, inTangent, outTangent)]", *j);
        return;
    }
    std::vector<std::pair<float, float>> points;
    std::vector<Keyframe> full;
    bool withTangents = false;
    for (const auto& k : *keys) {
        float f[4] = {0, 0, 0, 0};
        // One key with four numbers switches the whole curve to explicit tangents, and its
        // two-number keys then get tangents of 0. Without such a key, FromPoints builds the curve
        // from the points alone.
        if (Numbers(k, f, 4, 4)) {
            withTangents = true;
            full.push_back({f[0], f[1], f[2], f[3]});
        } else if (Numbers(k, f, 2, 2)) {
            points.emplace_back(f[0], f[1]);
            full.push_back({f[0], f[1], 0, 0});
        } else {
            // The curve is assigned only after the loop, so one bad key leaves the old curve
            // whole.
            Wrong(name, "curve keys [time, value] or [time, value, inTangent, outTangent]", k);
            return;
        }
    }
    v = withTangents ? AnimationCurve(full) : AnimationCurve::FromPoints(points);
}

void RecordReader::EnumField(const char* name, int& v, std::span<const char* const> names) {
    auto* j = Take(name);
    if (!j) return;
    if (j->is_string()) {
        const auto text = j->get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (text == names[i]) {
                v = static_cast<int>(i);
                return;
            }
        Wrong(name, "one of the value names", *j);
    } else if (j->is_number_integer()) {
        const auto n = WholeInt(*j);
        // With three names the numbers 0 to 2 are accepted; an empty name list lets through
        // whatever fits an int.
        if (!n || (!names.empty() && (*n < 0 || *n >= static_cast<int>(names.size()))))
            Wrong(name, names.empty() ? "a whole number" : fmt::format("a value from 0 to {}", names.size() - 1), *j);
        else
            v = *n;
    } else {
        Wrong(name, "a value name or number", *j);
    }
}

void RecordReader::RefField(const char* name, RefBase&, RefResolver) {
    if (auto* j = Take(name)) Wrong(name, "no reference (references are read in templates only)", *j);
}

void RecordReader::AssetField(const char* name, AssetBase& a) {
    auto* j = Take(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        Wrong(name, "a resource path", *j);
        return;
    }
    // The path is stored before loading, so it stays set when the load fails. That failure is
    // logged but not added to errors_.
    a.path = j->get<std::string>();
    auto* res = Resources::Current();
    if (!res || !a.LoadFrom(*res))
        Log::Error("{}: {}: asset '{}' could not be loaded", FileOf(name), Where(name), a.path);
}

void RecordReader::NestedField(const char* name, const std::function<void(Fields&)>& describe) {
    auto* j = Take(name);
    if (!j) return;
    if (!j->is_object()) {
        Wrong(name, "an object", *j);
        return;
    }
    // The label is built before the push, while Where still sees the outer context, so it already
    // carries the path down to this record.
    contexts_.push_back({j, {}, Where(name)});
    describe(*this);
    ReportUnknownIn(contexts_.back());
    contexts_.pop_back();
}

void RecordReader::ListField(const char* name, ListAccess& list) {
    auto* j = Take(name);
    if (!j) return;
    if (!j->is_array()) {
        Wrong(name, "a list", *j);
        return;
    }
    list.Resize(j->size());
    // Taken once before the loop, because reading an element replaces the pending label that Where
    // prefers.
    const std::string base = Where(name);
    for (size_t i = 0; i < j->size(); ++i) {
        element_ = &(*j)[i];
        elementLabel_ = fmt::format("{}[{}]", base, i);
        list.Visit(i, *this, name);
        // Cleared in case the visit read nothing; otherwise the next Take would return this
        // element for an unrelated field.
        element_ = nullptr;
    }
}

std::string RecordReader::FileOf(const char*) const {
    return file_;
}

const Json* RecordReader::Take(const char* name) {
    // A waiting element is handed out once, whatever the name. For a list of records, this first
    // Take yields the element and its fields are then looked up in the context NestedField pushes.
    if (element_) {
        const Json* e = element_;
        element_ = nullptr;
        pendingLabel_ = elementLabel_;
        return e;
    }
    pendingLabel_.clear();
    auto& ctx = contexts_.back();
    auto it = ctx.object->find(name);
    if (it == ctx.object->end()) return nullptr;
    // Marked before the kind is checked, so a value of the wrong kind is not reported again as
    // unknown.
    ctx.seen.insert(name);
    return &*it;
}

std::string RecordReader::Where(const char* name) const {
    if (!pendingLabel_.empty()) return pendingLabel_;
    // Below the top level the label was itself made by Where and already holds the prefix.
    if (prefix_.empty() || !TopLevel()) return fmt::format("{}.{}", contexts_.back().label, name);
    return fmt::format("{}: {}.{}", prefix_, contexts_.back().label, name);
}

void RecordReader::Wrong(const char* name, std::string_view expected, const Json& got) {
    ++errors_;
    Log::Error("{}: {}: expected {}, got {}", FileOf(name), Where(name), expected, got.dump());
}

void RecordReader::ReportUnknownIn(const Context& ctx) {
    for (auto it = ctx.object->begin(); it != ctx.object->end(); ++it) {
        const auto& k = it.key();
        // Keys starting with "//" or "_" are passed over, which leaves them free for notes.
        if (ctx.seen.count(k) || k.starts_with("//") || k.starts_with("_")) continue;
        if (TopLevel() && KnownElsewhere(k)) continue;
        const std::string file = TopLevel() ? FileOf(k.c_str()) : FileOf("");
        if (prefix_.empty() || !TopLevel())
            Log::Error("{}: {}: unknown field \"{}\"", file, ctx.label, k);
        else
            Log::Error("{}: {}: {}: unknown field \"{}\"", file, prefix_, ctx.label, k);
    }
}

RecordRead ReadRecord(std::string_view text, const std::function<void(Fields&)>& describe, const std::string& file,
                      const std::string& label, bool logUnknown) {
    RecordRead result;
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        // Text that does not parse, empty text included, comes back as parseError, and describe is
        // never called.
        result.parseError = e.what();
        return result;
    }
    if (!j.is_object()) {
        result.parseError = "not a JSON object";
        return result;
    }
    RecordReader reader(j, file, label);
    describe(reader);
    if (logUnknown) reader.ReportUnknown();
    result.errors = reader.Errors();
    return result;
}

}  // namespace eng
