#include "game/data/UserRecords.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

bool IsInt32(const Json& j) {
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

struct Writer {
    Json& j;
    void operator()(const char* name, const int& v) { j[name] = v; }
    void operator()(const char* name, const std::vector<int>& v) { j[name] = v; }
};

struct Reader {
    const Json& j;
    bool ok = true;
    void operator()(const char* name, int& v) {
        const auto it = j.find(name);
        if (it == j.end()) return;
        if (!IsInt32(*it)) {
            ok = false;
            return;
        }
        v = it->get<int>();
    }
    void operator()(const char* name, std::vector<int>& v) {
        const auto it = j.find(name);
        if (it == j.end()) return;
        if (!it->is_array()) {
            ok = false;
            return;
        }
        std::vector<int> list;
        for (const auto& e : *it) {
            if (!IsInt32(e)) {
                ok = false;
                return;
            }
            list.push_back(e.get<int>());
        }
        v = std::move(list);
    }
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
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    R read = record;
    Reader reader{j};
    R::Fields(read, reader);
    if (!reader.ok) return false;
    record = std::move(read);
    return true;
}

template std::string ToJson(const UserData&);
template std::string ToJson(const UserItemData&);
template std::string ToJson(const UserBaseItemData&);
template std::string ToJson(const UserRewardStepData&);
template bool FromJson(std::string_view, UserData&);
template bool FromJson(std::string_view, UserItemData&);
template bool FromJson(std::string_view, UserBaseItemData&);
template bool FromJson(std::string_view, UserRewardStepData&);
