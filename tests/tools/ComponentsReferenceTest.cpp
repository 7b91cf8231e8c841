#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/top/GameComponents.h"
#include "tests/support/TestEngine.h"
#include "tools/ComponentsDoc.h"

namespace {
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// The reference authors read must say what the code does: a field added, renamed or
// given another default changes it, and then the committed file is out of date.
TEST(ComponentsReference, TheCommittedReferenceIsCurrent) {
    test::TestEngine te("components-doc");
    RegisterGameComponents();
    const std::string generated = ComponentsReference(RH_SOURCE_DIR);
    const std::string committed = Read(std::filesystem::path(RH_SOURCE_DIR) / "docs/COMPONENTS.md");
    EXPECT_TRUE(generated == committed)
        << "docs/COMPONENTS.md is out of date: build/test/tools/rh_components_doc docs/COMPONENTS.md";
}

TEST(ComponentsReference, AFieldShowsItsTypeDefaultAndMeaning) {
    test::TestEngine te("components-doc-row");
    RegisterGameComponents();
    const std::string text = ComponentsReference(RH_SOURCE_DIR);
    // A content value with its documented member, an enumeration and a list, as authors meet them.
    EXPECT_NE(text.find("## StageManager\n"), std::string::npos);
    EXPECT_NE(
        text.find("| `playStageNo` | int | 0 | content: every next, retry and debug step uses this stage (0: off) |"),
        std::string::npos);
    EXPECT_NE(text.find("| `checkClearWaitTime` | list of float | [] |"), std::string::npos);
}

// Authors learn a field from its line; a field added without a `///<` on its member
// (or one the tool cannot trace to its declaration) would show an empty meaning.
TEST(ComponentsReference, EveryFieldHasAMeaning) {
    test::TestEngine te("components-doc-meaning");
    RegisterGameComponents();
    std::istringstream text(ComponentsReference(RH_SOURCE_DIR));
    std::string component, blank;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("## ", 0) == 0) component = line.substr(3);
        if (line.rfind("| `", 0) == 0 && line.ends_with("|  |")) blank += component + ": " + line + "\n";
    }
    EXPECT_TRUE(blank.empty()) << "fields without a meaning:\n" << blank;
}
