/*
 * Checks that source files include only headers from modules that their own module links, directly
 * or through others. The build's layer table is read into a map, each source file is matched to
 * its module by folder, and its include lines are compared with all that the module can reach. One
 * test runs this over the real source tree; the other builds a small tree with known breaches, to
 * show that the check itself finds them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// The layer table the build writes: "<folder>: <folders it links>" a line.
using Table = std::map<std::string, std::vector<std::string>>;

// Lines without a colon are skipped. A folder with nothing after the colon still gets an entry,
// which matters because a folder counts as a module only if it is a key of this map.
Table ReadTable(std::istream& in) {
    Table table;
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream deps(line.substr(colon + 1));
        auto& below = table[line.substr(0, colon)];
        for (std::string d; deps >> d;) below.push_back(d);
    }
    return table;
}

// Everything a module may include: itself and what it links, all the way down.
std::set<std::string> Reachable(const Table& table, const std::string& module) {
    std::set<std::string> seen{module};
    std::vector<std::string> todo{module};
    while (!todo.empty()) {
        const std::string m = todo.back();
        todo.pop_back();
        if (auto it = table.find(m); it != table.end())
            for (const auto& d : it->second)
                if (seen.insert(d).second) todo.push_back(d);
    }
    return seen;
}

// The module whose folder holds the path (the longest match), or "".
std::string ModuleOf(const Table& table, const std::string& path) {
    std::string best;
    for (const auto& [folder, deps] : table)
        if (path.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
    return best;
}

// Includes that start with none of these folders, such as <vector>, are taken for outside
// libraries and left alone.
bool IsProjectPath(const std::string& path) {
    for (const char* top : {"engine/", "game/", "app/", "tools/", "tests/", "bench/"})
        if (path.starts_with(top)) return true;
    return false;
}

// Every include in the engine, and in each module the table names, that
// reaches above or beside what its module links; one line per breach.
std::vector<std::string> Breaches(const fs::path& root, const Table& table) {
    // The engine whole (a folder outside every module is a breach too), and
    // each other top folder that has modules.
    std::set<fs::path> folders{root / "engine"};
    // Cuts each module's folder at its first slash, so engine/low gives engine; the set keeps a
    // top folder from being walked twice.
    for (const auto& [folder, deps] : table) folders.insert(root / folder.substr(0, folder.find('/')));
    // Takes quoted and angled includes alike and allows spaces around the hash sign; the first
    // group is the path alone.
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> out;
    for (const auto& top : folders) {
        if (!fs::is_directory(top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string module = ModuleOf(table, file);
            if (module.empty()) {
                out.push_back(file + " is in no module");
                continue;
            }
            const auto allowed = Reachable(table, module);
            std::ifstream in(entry.path());
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[1];
                const std::string where = file + ":" + std::to_string(lineNo) + " includes " + target;
                // Tested before the project folders, because a path such as ../side/S.h starts
                // with none of them and would pass as an outside library.
                if (target.find("..") != std::string::npos) {
                    out.push_back(where + " (a relative path around the layers)");
                } else if (IsProjectPath(target)) {
                    const std::string to = ModuleOf(table, target);
                    if (to.empty())
                        out.push_back(where + " (outside every module)");
                    else if (!allowed.contains(to))
                        out.push_back(where + " (" + module + " does not link " + to + ")");
                }
            }
        }
    }
    // Directory iteration has no promised order; sorting makes the result comparable with a fixed
    // list.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Layering, EveryIncludeReachesOnlyWhatItsModuleLinks) {
    std::ifstream in(RH_LAYER_TABLE);
    ASSERT_TRUE(in) << "no layer table at " << RH_LAYER_TABLE;
    const Table table = ReadTable(in);
    // With an empty table every engine source would be reported as belonging to no module; this
    // stops at the real cause instead.
    ASSERT_TRUE(table.contains("engine/base"));
    for (const auto& breach : Breaches(RH_SOURCE_DIR, table)) ADD_FAILURE() << breach;
}

// A tree with one of each breach, beside includes that are fine.
TEST(Layering, TheCheckFindsEachKindOfBreach) {
    const fs::path root = test::TempDir("layering_fixture");
    // Creates the parent folders first, since opening a stream for writing does not make them.
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("engine/low/A.h", "#pragma once\n#include <vector>\n#include \"engine/low/B.h\"\n");
    write("engine/low/B.h", "#include \"engine/high/C.h\"\n");
    write("engine/mid/M.cpp", "#include \"engine/low/A.h\"\n#include \"../side/S.h\"\n");
    // The first include is allowed although high links only mid, because mid links low. The second
    // has odd spacing to try the pattern, and its target lies in no module of the table.
    write("engine/high/C.cpp", "#include \"engine/low/A.h\"\n  #  include \"game/stage/Stage.h\"\n");
    // Neither this header nor some others that are named exist in the tree: the check goes by the
    // include's text and does not open its target.
    write("engine/side/S.h", "#include \"engine/mid/M.h\"\n");
    write("engine/loose/L.h", "");
    std::istringstream table("engine/low: \nengine/mid: engine/low\nengine/high: engine/mid\nengine/side: \n");
    const std::vector<std::string> expected = {
        "engine/high/C.cpp:2 includes game/stage/Stage.h (outside every module)",
        "engine/loose/L.h is in no module",
        "engine/low/B.h:1 includes engine/high/C.h (engine/low does not link engine/high)",
        "engine/mid/M.cpp:2 includes ../side/S.h (a relative path around the layers)",
        "engine/side/S.h:1 includes engine/mid/M.h (engine/side does not link engine/mid)",
    };
    EXPECT_EQ(Breaches(root, ReadTable(table)), expected);
}

}  // namespace
