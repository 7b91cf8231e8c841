/*
 * Turns six CSV tables into typed rows and answers lookups over them. LoadGameTable starts the
 * reads; each handler clears its own list, and LoadRows fills it by running a RowReader over the
 * row's Describe. TableDone counts the reports, keeps the first error and, on the last report,
 * calls either LoadFinish or LoadFailedAction. Lookups search the lists as they stand, so they
 * find rows only after loading, and the pointers they return hold until that table is loaded
 * again.
 */
#include "game/data/TableManager.h"

#include <algorithm>
#include <charconv>

#include "engine/content/Fields.h"

namespace {

// Takes the whole cell as one int or nothing: spaces around it are dropped, then every character
// left must belong to the number. " 12 " gives 12, while "12a", "1.5", an empty cell and a number
// too large for int give nullopt.
std::optional<int> StrictInt(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so one leading plus is dropped here. "+5" gives
    // 5; "+-5" keeps its plus and is refused instead of being read as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

// The strings must match the table's header; a name the header lacks fails the load as soon as a
// row is read.
void TableStageInfo::Describe(eng::Fields& f) {
    f("Mode", mode);
    f("Group", group);
    f("Index", index);
    f("TypeA", stageNoA);
    f("TypeB", stageNoB);
    f("Bg", bg);
}

void TableRewardInfo::Describe(eng::Fields& f) {
    f("Index", index);
    f("ItemType", itemType);
    f("Id", id);
    f("GetStep", getStep);
}

void TableChInfo::Describe(eng::Fields& f) {
    f("Id", id);
    f("Name", name);
    f("Image", image);
    f("GetType", getType);
    f("PriceType", priceType);
    f("Price", price);
}

void TablePunchInfo::Describe(eng::Fields& f) {
    f("Id", id);
    f("Name", name);
    f("Image", image);
    f("PunchName", punchName);
    f("GetType", getType);
    f("PriceType", priceType);
    f("Price", price);
}

void TableVisitorInfo::Describe(eng::Fields& f) {
    f("Id", id);
    f("Name", name);
    f("Image", image);
    f("RewardGold", rewardGold);
}

namespace {
/// A base-room row: the item and the two keys it is stored under.
struct BaseItemRow {
    BaseItemType type = BaseItemType::None;
    int index = 0;
    TableBaseItemInfo info;

    void Describe(eng::Fields& f) {
        f("BaseItemType", type);
        f("Index", index);
        f("Name", info.name);
        f("Image", info.image);
        f("PriceType", info.priceType);
        f("Price", info.price);
    }
};
}  // namespace

/// Reads a row's described columns from one table's cells, and on the first
/// bad cell writes the one log line that names the file, the line and the
/// column; the rest of the row is then left alone.
class TableManager::RowReader final : public eng::NullFields {
public:
    RowReader(const char* file, const CSVTable& table) : file_(file), table_(table) {}

    // Describe calls back into the operators below, one call per column, and they fill the row.
    // error_ is not cleared between rows, so after one failure every later Read returns false too.
    template <class Row>
    bool Read(size_t row, Row& out) {
        row_ = row;
        out.Describe(*this);
        return error_.empty();
    }

    using NullFields::operator();
    void operator()(const char* column, int& out) override {
        const CSVValue* cell = Cell(column);
        if (!cell) return;
        const std::string text = ToText(*cell);
        if (auto v = StrictInt(text))
            out = *v;
        else
            Fail(
                row_, column,
                text.empty() ? "the cell is empty; a number is needed" : fmt::format("\"{}\" is not an integer", text));
    }
    // Text is taken as it stands, empty included; only a missing cell fails.
    void operator()(const char* column, std::string& out) override {
        if (const CSVValue* cell = Cell(column)) out = ToText(*cell);
    }

    // Returns false in every case, so an add callback can refuse a row with "return r.Fail(...)".
    bool Fail(size_t row, const char* column, const std::string& why) {
        // The header is line 1 and parsing stops at the first blank line, so row k is line k + 2.
        error_ = fmt::format("TableManager: {}.csv line {}, column \"{}\": {}", file_, row + 2, column, why);
        eng::Log::Error("{}", error_);
        return false;
    }
    const std::string& Error() const { return error_; }

protected:
    // Tables store kinds by number.
    void EnumField(const char* column, int& v, std::span<const char* const>) override { (*this)(column, v); }

private:
    /// The cell, or null (after the log line) when it is missing or an earlier cell failed.
    const CSVValue* Cell(const char* column) {
        // After a failure the rest of Describe still runs, but each later column stops here, so
        // error_ keeps the first cause.
        if (!error_.empty()) return nullptr;
        const auto& cells = table_[row_];
        if (auto it = cells.find(column); it != cells.end()) return &it->second;
        // The header tells two causes apart: a column it lacks is missing from the whole table, a
        // column it has is missing from this row only.
        if (std::find(table_.columns.begin(), table_.columns.end(), column) == table_.columns.end())
            Fail(row_, column, "the header has no such column");
        else
            Fail(row_, column, "the row is shorter than the header");
        return nullptr;
    }

    const char* file_;
    const CSVTable& table_;
    size_t row_ = 0;
    std::string error_;
};

// Resets the outcome of an earlier load and queues one action per table. The lists themselves are
// cleared later, each by its own handler.
void TableManager::LoadGameTable(std::function<void()> finish) {
    LoadFinish = std::move(finish);
    loaded = false;
    loadError.clear();
    loadList.clear();
    auto* reader = CSVReader::instance();
    auto add = [&](const char* file, void (TableManager::*handler)(const CSVTable*)) {
        loadList.push_back([this, reader, file, handler] {
            if (reader)
                reader->ReadNew(file, [this, handler](const CSVTable* t) { (this->*handler)(t); });
            else
                TableDone(fmt::format("TableManager: no CSV reader for {}", file));
        });
    };
    add(STAGE_TABLE, &TableManager::LoadStage);
    add(REWARD_TABLE, &TableManager::LoadReward);
    add(CH_TABLE, &TableManager::LoadCh);
    add(PUNCH_TABLE, &TableManager::LoadPunch);
    add(BASE_ITEM_TABLE, &TableManager::LoadBaseItem);
    add(VISITOR_TABLE, &TableManager::LoadVisitor);
    // The count must be set before any action runs. With no CSV reader every action calls
    // TableDone at once; with the count still 0 those calls would return early and
    // LoadFailedAction would not run.
    loadCount = static_cast<int>(loadList.size());
    for (auto& action : loadList) action();
}

void TableManager::Load(std::function<void()>) {}

// Must be called once per table. If the second and fourth of six reports carry errors, the
// second's text is kept, and only the sixth call goes on to LoadFailedAction.
void TableManager::TableDone(const std::string& error) {
    if (!error.empty() && loadError.empty()) loadError = error;
    if (loadCount <= 0) return;
    // The test sees the value before the decrement, so only the call that takes the count from 1
    // to 0 passes.
    if (loadCount-- != 1) return;
    if (LoadFailed()) {
        eng::Log::Error("TableManager: the tables did not load whole; the game cannot start");
        if (LoadFailedAction) LoadFailedAction(loadError);
        return;
    }
    // Set before the callback, so code run by LoadFinish already sees Loaded() as true.
    loaded = true;
    if (LoadFinish) LoadFinish();
}

// Reports to TableDone once on each path, a null table included. An add that returns false must
// have called Fail first: without an error text the table would count as whole.
template <class Row, class Add>
void TableManager::LoadRows(const char* file, const CSVTable* table, Add add) {
    if (!table) return TableDone(fmt::format("no file {}", file));
    RowReader r(file, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        Row row;
        // add gets only rows that were read whole. Rows before the bad one stay in the list, so a
        // filled list does not prove a good load; LoadFailed() does the telling.
        if (!r.Read(i, row) || !add(std::move(row), r, i)) break;
    }
    TableDone(r.Error());
}

namespace {
template <class Row>
auto AppendTo(std::vector<Row>& list) {
    return [&list](Row&& row, auto&, size_t) {
        list.push_back(std::move(row));
        return true;
    };
}
}  // namespace

// File order within a mode is the stage number: its first row is stage 1, whatever the Index
// column says. Rows of modes 2, 1, 2 give ModeNums {2, 1}, and mode 2 gets two stages.
void TableManager::LoadStage(const CSVTable* table) {
    ModeNums.clear();
    modeInfos.clear();
    LoadRows<TableStageInfo>(STAGE_TABLE, table, [this](TableStageInfo&& info, RowReader&, size_t) {
        if (std::find(ModeNums.begin(), ModeNums.end(), info.mode) == ModeNums.end()) ModeNums.push_back(info.mode);
        modeInfos[info.mode].push_back(std::move(info));
        return true;
    });
}

void TableManager::LoadReward(const CSVTable* table) {
    rewardInfoList.clear();
    LoadRows<TableRewardInfo>(REWARD_TABLE, table, AppendTo(rewardInfoList));
}

void TableManager::LoadCh(const CSVTable* table) {
    chInfoList.clear();
    LoadRows<TableChInfo>(CH_TABLE, table, AppendTo(chInfoList));
}

void TableManager::LoadPunch(const CSVTable* table) {
    punchInfoList.clear();
    LoadRows<TablePunchInfo>(PUNCH_TABLE, table, AppendTo(punchInfoList));
}

void TableManager::LoadBaseItem(const CSVTable* table) {
    roomItemInfoList.clear();
    LoadRows<BaseItemRow>(BASE_ITEM_TABLE, table, [this](BaseItemRow&& row, RowReader& r, size_t i) {
        // emplace leaves an existing entry alone, so a repeated type and index keeps the first
        // item and fails the table. Only info is moved from, which leaves type and index good for
        // the message.
        if (roomItemInfoList[row.type].emplace(row.index, std::move(row.info)).second) return true;
        return r.Fail(i, "Index",
                      fmt::format("item {} of type {} is listed twice", row.index, static_cast<int>(row.type)));
    });
}

void TableManager::LoadVisitor(const CSVTable* table) {
    visitorInfoList.clear();
    LoadRows<TableVisitorInfo>(VISITOR_TABLE, table, AppendTo(visitorInfoList));
}

namespace {
// Scans to the end without stopping, so of several rows with one id the last wins. An empty list
// gives null as well; front() stands only inside decltype and is not run.
template <class List, class Key>
auto LastMatch(const List& list, Key key) -> decltype(&list.front()) {
    decltype(&list.front()) found = nullptr;
    for (const auto& row : list)
        if (key(row)) found = &row;
    return found;
}
}  // namespace

const TableChInfo* TableManager::GetChInfo(int id) const {
    return LastMatch(chInfoList, [id](const TableChInfo& r) { return r.id == id; });
}

const TablePunchInfo* TableManager::GetPunchInfo(int id) const {
    return LastMatch(punchInfoList, [id](const TablePunchInfo& r) { return r.id == id; });
}

const TableRewardInfo* TableManager::GetRewardInfo(int index) const {
    return LastMatch(rewardInfoList, [index](const TableRewardInfo& r) { return r.index == index; });
}

const TableVisitorInfo* TableManager::GetVisitorInfo(int id) const {
    return LastMatch(visitorInfoList, [id](const TableVisitorInfo& r) { return r.id == id; });
}

const TableBaseItemInfo* TableManager::GetBaseItemInfo(BaseItemType roomItemType, int index) const {
    const auto type = roomItemInfoList.find(roomItemType);
    if (type == roomItemInfoList.end()) return nullptr;
    const auto item = type->second.find(index);
    return item == type->second.end() ? nullptr : &item->second;
}

// A mode that is not in the map and one with an empty list give the same null, so a caller that
// gets a pointer has at least one row.
const std::vector<TableStageInfo>* TableManager::ModeRows(int mode) const {
    const auto it = modeInfos.find(mode);
    return it == modeInfos.end() || it->second.empty() ? nullptr : &it->second;
}

const TableStageInfo* TableManager::StageRow(int mode, int stageNo) const {
    const auto* rows = ModeRows(mode);
    if (!rows) return nullptr;
    if (stageNo < 1 || stageNo > static_cast<int>(rows->size())) {
        eng::Log::Error("TableManager: mode {} has no stage {} (it has {})", mode, stageNo, rows->size());
        return nullptr;
    }
    // Stages count from 1 and the vector from 0: stage 3 is element 2.
    return &(*rows)[static_cast<size_t>(stageNo - 1)];
}

// A position outside the mode's rows gives 1 as well, after StageRow has logged it, so an answer
// of 1 does not prove that the stage exists.
int TableManager::ModeStageNo(int mode, int stageNo) const {
    const auto* row = StageRow(mode, stageNo);
    return row ? row->stageNoB : 1;
}

int TableManager::ModeStageGroupNo(int mode, int stageNo) const {
    const auto* row = StageRow(mode, stageNo);
    return row ? row->group : 1;
}

int TableManager::GetModeStageCount(int mode) const {
    const auto* rows = ModeRows(mode);
    return rows ? static_cast<int>(rows->size()) : 0;
}

// Counts three per stage row: 10 rows give 30, a mode without rows 0.
int TableManager::GetModeRateAllCount(int mode) const {
    return 3 * GetModeStageCount(mode);
}

// Groups come in the order they first appear, not sorted: rows of groups 2, 1, 2 give {2, 1}.
std::vector<int> TableManager::GetModeGroups(int mode) const {
    std::vector<int> groups;
    if (const auto* rows = ModeRows(mode))
        for (const auto& r : *rows)
            if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
    return groups;
}

// Gives values of the Index column, each once. They are not the 1-based positions that StageRow
// and ModeStageNo take.
std::vector<int> TableManager::GetModeGroupStageIndexs(int mode, int group) const {
    std::vector<int> indexes;
    if (const auto* rows = ModeRows(mode))
        for (const auto& r : *rows)
            if (r.group == group && std::find(indexes.begin(), indexes.end(), r.index) == indexes.end())
                indexes.push_back(r.index);
    return indexes;
}

// Looks at every row, so a group's rows need not be adjacent: groups 1, 1, 2, 1 give 4 for group 1
// and 3 for group 2.
int TableManager::GetModeGroupLastStageNo(int mode, int group) const {
    int last = 0;
    if (const auto* rows = ModeRows(mode))
        for (size_t i = 0; i < rows->size(); ++i)
            if ((*rows)[i].group == group) last = static_cast<int>(i) + 1;
    return last;
}

// The group's first row decides the picture. An unknown mode or group gives an empty string.
std::string TableManager::GetGroupBg(int mode, int groupNo) const {
    if (const auto* rows = ModeRows(mode))
        for (const auto& r : *rows)
            if (r.group == groupNo) return r.bg;
    return {};
}
