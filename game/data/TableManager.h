#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/base/SceneSingleton.h"
#include "game/data/CSVReader.h"
#include "game/data/TableRecords.h"

/// The six data tables, read once at start-up, and their lookups. Lookups
/// answer null (or the documented default) when nothing matches.
class TableManager : public SceneSingleton<TableManager> {
    RH_COMPONENT(TableManager)
public:
    using BaseItemMap = std::map<BaseItemType, std::map<int, TableBaseItemInfo>>;

    /// Reads all six tables; finish runs once every one is in and all were read
    /// whole. If any failed, finish never runs: LoadFailed() turns true and
    /// LoadFailedAction (when set) gets the first error once all six reported.
    void LoadGameTable(std::function<void()> finish);
    /// Loaded through LoadGameTable instead: never calls action.
    void Load(std::function<void()> action) override;

    bool LoadFailed() const { return !loadError.empty(); }
    const std::string& LoadError() const { return loadError; }
    /// True once finish has been called.
    bool Loaded() const { return loaded; }
    std::function<void(const std::string&)> LoadFailedAction;

    const TableChInfo* GetChInfo(int id) const;
    const TablePunchInfo* GetPunchInfo(int id) const;
    const TableRewardInfo* GetRewardInfo(int index) const;
    const TableBaseItemInfo* GetBaseItemInfo(BaseItemType roomItemType, int index) const;
    const TableVisitorInfo* GetVisitorInfo(int id) const;

    /// Template number of the mode's stage (1-based position); 1 if the mode has no rows.
    int ModeStageNo(int mode, int stageNo) const;
    /// Group of the mode's stage; 1 if the mode has no rows.
    int ModeStageGroupNo(int mode, int stageNo) const;
    int GetModeStageCount(int mode) const;
    int GetModeRateAllCount(int mode) const;
    std::vector<int> GetModeGroups(int mode) const;
    std::vector<int> GetModeGroupStageIndexs(int mode, int group) const;
    /// Position in the mode of the group's last row; 0 if the group has none.
    int GetModeGroupLastStageNo(int mode, int group) const;
    std::string GetGroupBg(int mode, int groupNo) const;

    const std::map<int, std::vector<TableStageInfo>>& ModeInfos() const { return modeInfos; }
    const std::vector<TableRewardInfo>& RewardInfoList() const { return rewardInfoList; }
    const std::vector<TableChInfo>& ChInfoList() const { return chInfoList; }
    const std::vector<TablePunchInfo>& PunchInfoList() const { return punchInfoList; }
    const BaseItemMap& BaseItemInfoList() const { return roomItemInfoList; }
    const std::vector<TableVisitorInfo>& VisitorInfoList() const { return visitorInfoList; }

    /// Mode numbers of the stage table in order of first appearance.
    std::vector<int> ModeNums;

    static constexpr const char* STAGE_TABLE = "Table/Table_Stage";
    static constexpr const char* REWARD_TABLE = "Table/Table_Reward";
    static constexpr const char* CH_TABLE = "Table/Table_Ch";
    static constexpr const char* PUNCH_TABLE = "Table/Table_Punch";
    static constexpr const char* BASE_ITEM_TABLE = "Table/Table_BaseItem";
    static constexpr const char* VISITOR_TABLE = "Table/Table_Visitor";

private:
    class RowReader;

    /// Reads every row of a table through its description and hands each to
    /// add, stopping at the first bad cell or when add refuses the row.
    template <class Row, class Add>
    void LoadRows(const char* file, const CSVTable* table, Add add);

    void LoadStage(const CSVTable* table);
    void LoadReward(const CSVTable* table);
    void LoadCh(const CSVTable* table);
    void LoadPunch(const CSVTable* table);
    void LoadBaseItem(const CSVTable* table);
    void LoadVisitor(const CSVTable* table);
    /// Every handler ends here, read whole or not.
    void TableDone(const std::string& error);
    const std::vector<TableStageInfo>* ModeRows(int mode) const;
    /// The mode's row at a 1-based position; null (with a log line when the mode has rows) if none.
    const TableStageInfo* StageRow(int mode, int stageNo) const;

    std::map<int, std::vector<TableStageInfo>> modeInfos;
    std::vector<TableRewardInfo> rewardInfoList;
    std::vector<TableChInfo> chInfoList;
    std::vector<TablePunchInfo> punchInfoList;
    BaseItemMap roomItemInfoList;
    std::vector<TableVisitorInfo> visitorInfoList;

    std::vector<std::function<void()>> loadList;
    int loadCount = 0;
    std::function<void()> LoadFinish;
    std::string loadError;
    bool loaded = false;
};
