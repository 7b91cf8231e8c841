/*
 * Turns the saved records into JSON text and back. Both directions use the record's own field
 * list: ToJson walks it with a Writer, and each Describe hands the same list to eng::Fields. The
 * templates are defined here, so other sources rely on the instantiations at the end.
 */
#include "game/data/UserRecords.h"

#include <nlohmann/json.hpp>

#include "engine/content/RecordReader.h"

namespace {

using Json = nlohmann::ordered_json;

// A float or bool field would compile here and be stored as an int, so a new field type needs its
// own overload.
struct Writer {
    Json& j;
    void operator()(const char* name, const int& v) { j[name] = v; }
    void operator()(const char* name, const std::vector<int>& v) { j[name] = v; }
};

}  // namespace

template <class R>
std::string ToJson(const R& record) {
    Json j = Json::object();
    R::Fields(record, Writer{j});
    return j.dump();
}

template <class R>
bool FromJson(std::string_view text, R& record) {
    // Fields are read into a copy, so a text that fails halfway cannot leave the caller's record
    // half filled.
    R read = record;
    if (!eng::ReadRecord(text, read, "the settings store", "record", false).Whole()) return false;
    record = std::move(read);
    return true;
}

void UserData::Describe(eng::Fields& f) {
    Fields(*this, f);
}
void UserItemData::Describe(eng::Fields& f) {
    Fields(*this, f);
}
void UserBaseItemData::Describe(eng::Fields& f) {
    Fields(*this, f);
}
void UserRewardStepData::Describe(eng::Fields& f) {
    Fields(*this, f);
}
void UserDailyData::Describe(eng::Fields& f) {
    Fields(*this, f);
}

// A new record type needs a line in both groups, or its callers fail to link.
template std::string ToJson(const UserData&);
template std::string ToJson(const UserItemData&);
template std::string ToJson(const UserBaseItemData&);
template std::string ToJson(const UserRewardStepData&);
template std::string ToJson(const UserDailyData&);
template bool FromJson(std::string_view, UserData&);
template bool FromJson(std::string_view, UserItemData&);
template bool FromJson(std::string_view, UserBaseItemData&);
template bool FromJson(std::string_view, UserRewardStepData&);
template bool FromJson(std::string_view, UserDailyData&);
