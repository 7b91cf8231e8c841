#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/base/Immortal.h"

/// One cell: an integer if it reads as one, else a float, else text.
using CSVValue = std::variant<std::int32_t, float, std::string>;
/// One row: column name to cell. Columns the row is too short for are absent.
using CSVRow = std::map<std::string, CSVValue>;

/// A parsed table: the header's column names and the rows in file order.
struct CSVTable {
    std::vector<std::string> columns;
    std::vector<CSVRow> rows;

    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    auto begin() const { return rows.begin(); }
    auto end() const { return rows.end(); }
    const CSVRow& operator[](size_t i) const { return rows[i]; }
};

/// The cell as text: integers in decimal, floats in their shortest exact form.
std::string ToText(const CSVValue& value);

/// Byte-order marks the reader recognises. Only UTF8 changes how a file is decoded.
enum class CSVEncoding { UTF8, UTF16BigEndian, UTF32BigEndian, UTF7, UTF16LittleEndian };

/// Reads the game's CSV tables from the content folder.
class CSVReader : public Immortal<CSVReader> {
    RH_COMPONENT(CSVReader)
public:
    /// Gets the table, or null when the file cannot be read.
    using Result = std::function<void(const CSVTable*)>;

    static constexpr const char* LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    static constexpr const char* SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr const char* TRIM_CHARS = "\"";

    /// Reads "<file>.csv" and hands the table to result. Files here are read at
    /// once, so result runs before this returns; callers must not rely on that,
    /// as a fetched data folder would deliver in a later frame.
    void ReadNew(const std::string& file, Result result);

    /// The CSV parser: whole file text in, table out.
    static CSVTable ParseData(std::string_view text);
    static std::optional<CSVEncoding> GetFileEncoding(std::span<const unsigned char> bytes);
    /// File bytes to UTF-8 text: UTF-8 after its byte-order mark, EUC-KR otherwise.
    static std::string DecodeText(std::string_view bytes);

    /// The pieces of the parser, each doing what the matching pattern above does.
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitCells(std::string_view line);
    static CSVValue TypeCell(std::string cell);
};
