/*
 * Follows CSV text through the reader: bytes are decoded to UTF-8, split into lines and cells,
 * typed, and gathered into rows keyed by column name. Most tests call the static steps directly on
 * short literals; the last one goes through the instance and a real content folder. Together they
 * fix the reader's own rules, such as where a table ends and which quotes are removed, which
 * differ from common CSV handling.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/log/LogCapture.h"
#include "game/data/CSVReader.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// The marker text keeps a column missing from the row apart from a cell that is present but empty.
std::string CellText(const CSVRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? "<absent>" : ToText(it->second);
}

}  // namespace

TEST(CSVReader, OnlyAUtf8ByteOrderMarkMakesAFileUtf8) {
    // "가" is EA B0 80 in UTF-8 and B0 A1 in EUC-KR.
    const std::string utf8 = "\xEF\xBB\xBFName\n\xEA\xB0\x80\n";
    // Without a mark the bytes are taken as EUC-KR and converted, so both files end up with the
    // same UTF-8 cell.
    const std::string eucKr = "Name\n\xB0\xA1\n";
    EXPECT_EQ(CSVReader::ParseData(CSVReader::DecodeText(utf8))[0].at("Name"), CSVValue(std::string("\xEA\xB0\x80")));
    EXPECT_EQ(CSVReader::ParseData(CSVReader::DecodeText(eucKr))[0].at("Name"), CSVValue(std::string("\xEA\xB0\x80")));

    // A UTF-16 file keeps its mark and its zero bytes: read as EUC-KR, no column is "Id".
    const std::string utf16(
        "\xFF\xFEI\0d\0\n\0"
        "7\0\n\0",
        12);
    // The text above needs its explicit length of 12 because its zero bytes would otherwise end it
    // early. Its literal is split before the 7 so that the zero escape and the digit are not read
    // as one octal escape.
    const CSVTable t = CSVReader::ParseData(CSVReader::DecodeText(utf16));
    ASSERT_FALSE(t.columns.empty());
    EXPECT_NE(t.columns[0], "Id");
    EXPECT_NE(t.columns[0].find("I"), std::string::npos);
}

TEST(CSVReader, RecognisesByteOrderMarks) {
    // No encoding is expected when the bytes have no mark, when the mark is cut short (EF BB
    // without BF), or when there are no bytes.
    struct Case {
        std::vector<unsigned char> bytes;
        std::optional<CSVEncoding> expected;
    };
    const Case cases[] = {
        {{0xEF, 0xBB, 0xBF, 'a'}, CSVEncoding::UTF8},
        {{0xFE, 0xFF, 0, 'a'}, CSVEncoding::UTF16BigEndian},
        {{0x00, 0x00, 0xFE, 0xFF}, CSVEncoding::UTF32BigEndian},
        {{0x2B, 0x2F, 0x76, 0x38}, CSVEncoding::UTF7},
        {{0xFF, 0xFE, 'a', 0}, CSVEncoding::UTF16LittleEndian},
        {{'I', 'd'}, std::nullopt},
        {{0xEF, 0xBB}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CSVReader::GetFileEncoding(c.bytes), c.expected);
}

TEST(CSVReader, TablesNeedAHeaderAndARowAndStopAtTheFirstEmptyFirstCell) {
    EXPECT_TRUE(CSVReader::ParseData("").empty());
    EXPECT_TRUE(CSVReader::ParseData("Id,Name").empty());
    EXPECT_TRUE(CSVReader::ParseData("Id,Name\n").empty());
    // A header alone still fills the columns, so empty() speaks of the rows only.
    EXPECT_EQ(CSVReader::ParseData("Id,Name\n").columns, (std::vector<std::string>{"Id", "Name"}));

    const CSVTable t = CSVReader::ParseData("Id,Name\n1,a\n2,b\n\n3,c\n");
    // The blank line has an empty first cell, so reading stops there and the row "3,c" is not
    // included.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(CellText(t[1], "Name"), "b");

    // A comment row (empty first cell) ends the table too.
    EXPECT_EQ(CSVReader::ParseData("Id,Name\n1,a\n,note\n2,b\n").size(), 1u);
}

TEST(CSVReader, EveryLineEndFormCountsOnce) {
    // A carriage return and line feed next to each other count as one line end in either order, so
    // this text holds the header and the rows 1, 2, 3 and 4.
    const CSVTable t = CSVReader::ParseData("Id\r\n1\n\r2\n3\r4");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(CellText(t[3], "Id"), "4");
    // Two line ends in a row make an empty line, which ends the table.
    EXPECT_EQ(CSVReader::ParseData("Id\r\n1\r\n\r\n2").size(), 1u);
}

TEST(CSVReader, TypesCellsAsIntegerThenFloatThenText) {
    struct Case {
        const char* cell;
        CSVValue value;
        const char* text;
    };
    const Case cases[] = {
        {"007", 7, "7"},
        {"-12", -12, "-12"},
        {" 5 ", 5, "5"},
        {"+3", 3, "3"},
        {"1.50", 1.5f, "1.5"},
        {"-0.25", -0.25f, "-0.25"},
        {"abc", std::string("abc"), "abc"},
        {"1.5.2", std::string("1.5.2"), "1.5.2"},
        {"inf", std::string("inf"), "inf"},
        {"\"\"7\"\"", 7, "7"},
        {"", std::string(""), ""},
    };
    // A number has to fill the whole cell: "1.5.2" stays text, and so does "inf", which common
    // float parsers accept. Spaces and doubled quotes around a 7 or 5 do not stop it from being an
    // integer.
    for (const auto& c : cases) {
        const CSVValue v = CSVReader::TypeCell(c.cell);
        EXPECT_EQ(v, c.value) << c.cell;
        EXPECT_EQ(ToText(v), c.text) << c.cell;
    }
}

TEST(CSVReader, QuotesWorkAtCellEdgesAndBackslashNIsALineBreak) {
    const CSVTable t = CSVReader::ParseData(
        "Id,Text,More\n"
        "1,\"a, b\",x\n"
        "2,one\\ntwo,c\\d\n"
        "3,say \"\"hi\"\",\"q\"\n");
    // A comma inside quotes does not split the cell. A backslash followed by n becomes a line
    // break, while any other backslash is dropped, so "c\d" reads as "cd". Quotes are trimmed only
    // at the ends of a cell, which is why the pair before hi stays and the pair after it goes.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(CellText(t[0], "Text"), "a, b");
    EXPECT_EQ(CellText(t[0], "More"), "x");
    EXPECT_EQ(CellText(t[1], "Text"), "one\ntwo");
    EXPECT_EQ(CellText(t[1], "More"), "cd");
    EXPECT_EQ(CellText(t[2], "Text"), "say \"\"hi");
    EXPECT_EQ(CellText(t[2], "More"), "q");
}

TEST(CSVReader, HeaderNamesAreTakenAsWritten) {
    const CSVTable t = CSVReader::ParseData("Id,Group ,Id\n1,2,3,4\n5\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].count("Group"), 0u);
    EXPECT_EQ(CellText(t[0], "Group "), "2");
    EXPECT_EQ(CellText(t[0], "Id"), "3");  // a later column of the same name wins
    EXPECT_EQ(t[0].size(), 2u);            // the cell beyond the header is dropped
    // The row "5" has one cell, so the later column is absent from it, not present and empty.
    EXPECT_EQ(t[1].count("Group "), 0u);
}

TEST(CSVReader, SplittingMatchesTheDocumentedPatterns) {
    const std::regex cells(CSVReader::SPLIT_RE);
    const std::regex lines(CSVReader::LINE_SPLIT_RE);
    // Split as a regular-expression split does: the pieces around every match, empty ones kept.
    auto split = [](const std::string& s, const std::regex& re) {
        // Positions count from the start of the whole string, so each piece runs from the end of
        // the last match to the start of this one. With a comma as the match, "a,,b" gives "a", ""
        // and "b".
        std::vector<std::string> out;
        size_t start = 0;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
            out.push_back(s.substr(start, static_cast<size_t>(it->position()) - start));
            start = static_cast<size_t>(it->position() + it->length());
        }
        // The rest is added even when it is empty, so "x\n" gives "x" and an empty piece.
        out.push_back(s.substr(start));
        return out;
    };
    for (const std::string line : {"a,b,c", "\"a,b\",c", "a,\"b,c\",\"d\"", "x,\"y", "\"\"\",\",z", ",", "a,,b", ""})
        EXPECT_EQ(CSVReader::SplitCells(line), split(line, cells)) << line;
    for (const std::string text : {"a\r\nb\n\rc\nd\re", "a\n\r\nb", "\r\r\n\n", "x\n"})
        EXPECT_EQ(CSVReader::SplitLines(text), split(text, lines));
    EXPECT_EQ(CSVReader::SplitLines("a\r\nb\n\rc\nd\re"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The three characters make two line ends, one pair and one single, with an empty line between
    // them.
    EXPECT_EQ(CSVReader::SplitLines("a\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(CSVReader, ReadNewDeliversAtOnceOrSaysTheFileIsMissing) {
    // The world writes this table into its own content folder with a UTF-8 mark; the other five
    // tables keep only their headers.
    datatest::DataWorld world("CSVReaderReadNew", {{"Table_Ch", "Id,Name\n1,Player_01\n"}});
    eng::LogCapture log;
    // The flag proves that the callback ran before ReadNew returned. Without it, the checks inside
    // would pass unnoticed if the callback were never called. A failed ASSERT leaves only the
    // lambda, so the flag then stays false as well.
    bool delivered = false;
    CSVReader::instance()->ReadNew("Table/Table_Ch", [&](const CSVTable* t) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(CellText((*t)[0], "Name"), "Player_01");
        delivered = true;
    });
    EXPECT_TRUE(delivered);

    bool called = false;
    // A missing file still calls back, with a null table, and logs one line, so a caller waiting
    // for the answer is not left hanging.
    CSVReader::instance()->ReadNew("Table/Table_Nope", [&](const CSVTable* t) {
        EXPECT_EQ(t, nullptr);
        called = true;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(log.Count("no file Table/Table_Nope"), 1);
}
