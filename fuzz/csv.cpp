// The table reader: file bytes (any encoding mark or none) to typed cells.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/data/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const CSVTable table = CSVReader::ParseData(CSVReader::DecodeText(fuzz::Text(data, size)));
    // Every cell must print back; a table row never holds more cells than columns.
    size_t chars = 0;
    for (const CSVRow& row : table) {
        if (row.size() > table.columns.size()) __builtin_trap();
        for (const auto& [column, value] : row) chars += column.size() + ToText(value).size();
    }
    return chars == static_cast<size_t>(-1);
}
