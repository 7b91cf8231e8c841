#include "game/data/TableManager.h"

#include <algorithm>
#include <charconv>

namespace {

std::optional<int> StrictInt(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

/// Reads typed cells of one table, and on the first bad cell writes the one
/// log line that names the file, the line and the column.
class TableManager::RowReader {
public:
    RowReader(const char* file, const CSVTable& table) : file_(file), table_(table) {}

    bool Int(size_t row, const char* column, int& out) {
        const CSVValue* cell = Cell(row, column);
        if (!cell) return false;
        const std::string text = ToText(*cell);
        if (auto v = StrictInt(text)) {
            out = *v;
            return true;
        }
        return Fail(
            row, column,
            text.empty() ? "the cell is empty; a number is needed" : fmt::format("\"{}\" is not an integer", text));
    }
    template <class E>
    bool Enum(size_t row, const char* column, E& out) {
        int v = 0;
        if (!Int(row, column, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    bool Text(size_t row, const char* column, std::string& out) {
        const CSVValue* cell = Cell(row, column);
        if (!cell) return false;
        out = ToText(*cell);
        return true;
    }
    bool Fail(size_t row, const char* column, const std::string& why) {
        // The header is line 1 and parsing stops at the first blank line, so row k is line k + 2.
        error_ = fmt::format("TableManager: {}.csv line {}, column \"{}\": {}", file_, row + 2, column, why);
        eng::Log::Error("{}", error_);
        return false;
    }
    const std::string& Error() const { return error_; }

private:
    const CSVValue* Cell(size_t row, const char* column) {
        const auto& cells = table_[row];
        if (auto it = cells.find(column); it != cells.end()) return &it->second;
        if (std::find(table_.columns.begin(), table_.columns.end(), column) == table_.columns.end())
            Fail(row, column, "the header has no such column");
        else
            Fail(row, column, "the row is shorter than the header");
        return nullptr;
    }

    const char* file_;
    const CSVTable& table_;
    std::string error_;
};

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
    loadCount = static_cast<int>(loadList.size());
    for (auto& action : loadList) action();
}

void TableManager::Load(std::function<void()>) {}

void TableManager::TableDone(const std::string& error) {
    if (!error.empty() && loadError.empty()) loadError = error;
    if (loadCount <= 0) return;
    if (loadCount-- != 1) return;
    if (LoadFailed()) {
        eng::Log::Error("TableManager: the tables did not load whole; the game cannot start");
        if (LoadFailedAction) LoadFailedAction(loadError);
        return;
    }
    loaded = true;
    if (LoadFinish) LoadFinish();
}

void TableManager::LoadStage(const CSVTable* table) {
    ModeNums.clear();
    modeInfos.clear();
    if (!table) return TableDone(fmt::format("no file {}", STAGE_TABLE));
    RowReader r(STAGE_TABLE, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        TableStageInfo info;
        if (!r.Int(i, "Mode", info.mode)) break;
        if (std::find(ModeNums.begin(), ModeNums.end(), info.mode) == ModeNums.end()) ModeNums.push_back(info.mode);
        if (!r.Int(i, "Group", info.group) || !r.Int(i, "Index", info.index) || !r.Int(i, "TypeA", info.stageNoA) ||
            !r.Int(i, "TypeB", info.stageNoB) || !r.Text(i, "Bg", info.bg))
            break;
        modeInfos[info.mode].push_back(std::move(info));
    }
    TableDone(r.Error());
}

void TableManager::LoadReward(const CSVTable* table) {
    rewardInfoList.clear();
    if (!table) return TableDone(fmt::format("no file {}", REWARD_TABLE));
    RowReader r(REWARD_TABLE, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        TableRewardInfo info;
        if (!r.Int(i, "Index", info.index) || !r.Enum(i, "ItemType", info.itemType) || !r.Int(i, "Id", info.id) ||
            !r.Int(i, "GetStep", info.getStep))
            break;
        rewardInfoList.push_back(info);
    }
    TableDone(r.Error());
}

void TableManager::LoadCh(const CSVTable* table) {
    chInfoList.clear();
    if (!table) return TableDone(fmt::format("no file {}", CH_TABLE));
    RowReader r(CH_TABLE, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        TableChInfo info;
        if (!r.Int(i, "Id", info.id) || !r.Text(i, "Name", info.name) || !r.Text(i, "Image", info.image) ||
            !r.Int(i, "GetType", info.getType) || !r.Enum(i, "PriceType", info.priceType) ||
            !r.Int(i, "Price", info.price))
            break;
        chInfoList.push_back(std::move(info));
    }
    TableDone(r.Error());
}

void TableManager::LoadPunch(const CSVTable* table) {
    punchInfoList.clear();
    if (!table) return TableDone(fmt::format("no file {}", PUNCH_TABLE));
    RowReader r(PUNCH_TABLE, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        TablePunchInfo info;
        if (!r.Int(i, "Id", info.id) || !r.Text(i, "Name", info.name) || !r.Text(i, "Image", info.image) ||
            !r.Text(i, "PunchName", info.punchName) || !r.Int(i, "GetType", info.getType) ||
            !r.Enum(i, "PriceType", info.priceType) || !r.Int(i, "Price", info.price))
            break;
        punchInfoList.push_back(std::move(info));
    }
    TableDone(r.Error());
}

void TableManager::LoadBaseItem(const CSVTable* table) {
    roomItemInfoList.clear();
    if (!table) return TableDone(fmt::format("no file {}", BASE_ITEM_TABLE));
    RowReader r(BASE_ITEM_TABLE, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        BaseItemType type = BaseItemType::None;
        int index = 0;
        TableBaseItemInfo info;
        if (!r.Enum(i, "BaseItemType", type) || !r.Int(i, "Index", index) || !r.Text(i, "Name", info.name) ||
            !r.Text(i, "Image", info.image) || !r.Enum(i, "PriceType", info.priceType) ||
            !r.Int(i, "Price", info.price))
            break;
        auto& items = roomItemInfoList[type];
        if (!items.emplace(index, std::move(info)).second) {
            r.Fail(i, "Index", fmt::format("item {} of type {} is listed twice", index, static_cast<int>(type)));
            break;
        }
    }
    TableDone(r.Error());
}

void TableManager::LoadVisitor(const CSVTable* table) {
    visitorInfoList.clear();
    if (!table) return TableDone(fmt::format("no file {}", VISITOR_TABLE));
    RowReader r(VISITOR_TABLE, *table);
    for (size_t i = 0; i < table->size(); ++i) {
        TableVisitorInfo info;
        if (!r.Int(i, "Id", info.id) || !r.Text(i, "Name", info.name) || !r.Text(i, "Image", info.image) ||
            !r.Int(i, "RewardGold", info.rewardGold))
            break;
        visitorInfoList.push_back(std::move(info));
    }
    TableDone(r.Error());
}

namespace {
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
    return &(*rows)[static_cast<size_t>(stageNo - 1)];
}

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

int TableManager::GetModeRateAllCount(int mode) const {
    return 3 * GetModeStageCount(mode);
}

std::vector<int> TableManager::GetModeGroups(int mode) const {
    std::vector<int> groups;
    if (const auto* rows = ModeRows(mode))
        for (const auto& r : *rows)
            if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
    return groups;
}

std::vector<int> TableManager::GetModeGroupStageIndexs(int mode, int group) const {
    std::vector<int> indexes;
    if (const auto* rows = ModeRows(mode))
        for (const auto& r : *rows)
            if (r.group == group && std::find(indexes.begin(), indexes.end(), r.index) == indexes.end())
                indexes.push_back(r.index);
    return indexes;
}

int TableManager::GetModeGroupLastStageNo(int mode, int group) const {
    int last = 0;
    if (const auto* rows = ModeRows(mode))
        for (size_t i = 0; i < rows->size(); ++i)
            if ((*rows)[i].group == group) last = static_cast<int>(i) + 1;
    return last;
}

std::string TableManager::GetGroupBg(int mode, int groupNo) const {
    if (const auto* rows = ModeRows(mode))
        for (const auto& r : *rows)
            if (r.group == groupNo) return r.bg;
    return {};
}
