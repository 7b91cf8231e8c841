/*
 * Loads a CSV file into a table of typed cells. ReadNew fetches the bytes through the current
 * Resources, DecodeText converts the encoding, and ParseData splits lines, then cells, and passes
 * data cells to TypeCell, which picks int, float or text. The first line names the columns, and
 * each row is keyed by those names. Nothing is kept between calls, and a file that cannot be read
 * reaches the callback as a null table.
 */
#include "game/data/CSVReader.h"

#include <fmt/format.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <type_traits>

#include "engine/content/Resources.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

void TrimQuotes(std::string& s) {
    const auto first = s.find_first_not_of(CSVReader::TRIM_CHARS);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s.erase(s.find_last_not_of(CSVReader::TRIM_CHARS) + 1);
    s.erase(0, first);
}

// Plain decimal whatever the locale: from_chars never looks at it.
std::optional<std::int32_t> ParseInt(std::string_view s) {
    s = TrimSpace(s);
    // from_chars takes no plus sign, so one is dropped here; a second sign after it is refused, or
    // "+-5" would read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
    }
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole cell must be consumed, so "12a" is no number; 3000000000 overflows int32, fails
    // here and is then tried as a float by TypeCell.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = TrimSpace(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Digits or a point must come first: no "inf" or "nan" from a text cell.
    const std::string_view body = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return std::nullopt;
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string DecodeEucKr(std::string_view bytes) {
    // Plain ASCII is the same in both; skip the converter for it.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    iconv_t cd = iconv_open("UTF-8", "EUC-KR");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        eng::Log::Error("CSVReader: no EUC-KR converter on this system; the text is read as it is");
        return std::string(bytes);
    }
    std::string out;
    // A two-byte Korean character becomes three bytes of UTF-8, hence the factor of 3/2.
    out.reserve(bytes.size() * 3 / 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // E2BIG only means the buffer is full: the bytes so far are appended and the loop goes on.
        // Any other error, a character cut off at the end included, skips one byte, so the loop
        // still ends.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that is no EUC-KR: show the replacement character and go on.
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string ToText(const CSVValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

void CSVReader::ReadNew(const std::string& file, Result result) {
    std::optional<std::string> bytes;
    if (auto* res = eng::Resources::Current(); res && res->Resolve(file, {".csv"}, true))
        bytes = res->ReadText(file + ".csv");
    if (!bytes) {
        eng::Log::Error("no file {}", file);
        if (result) result(nullptr);
        return;
    }
    // The table lives only until this function returns, so a callback that needs it later must
    // copy it.
    const CSVTable table = ParseData(DecodeText(*bytes));
    if (result) result(&table);
}

std::optional<CSVEncoding> CSVReader::GetFileEncoding(std::span<const unsigned char> b) {
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        return b.size() >= mark.size() && std::equal(mark.begin(), mark.end(), b.begin());
    };
    if (starts({0xEF, 0xBB, 0xBF})) return CSVEncoding::UTF8;
    if (starts({0xFE, 0xFF})) return CSVEncoding::UTF16BigEndian;
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return CSVEncoding::UTF32BigEndian;
    if (starts({0x2B, 0x2F, 0x76})) return CSVEncoding::UTF7;
    if (starts({0xFF, 0xFE})) return CSVEncoding::UTF16LittleEndian;
    return std::nullopt;
}

std::string CSVReader::DecodeText(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Only the UTF-8 mark has an effect here; text without it is taken as EUC-KR, so a UTF-8 file
    // holding Korean needs its mark.
    if (GetFileEncoding({data, bytes.size()}) == CSVEncoding::UTF8) return std::string(bytes.substr(3));
    return DecodeEucKr(bytes);
}

// Quotes are not looked at, so a line break inside a quoted cell still ends the line. Text ending
// in a line break yields a last empty line, which ParseData takes as the table's end.
std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        const bool pair =
            i + 1 < text.size() && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
        i += pair ? 2 : 1;
        start = i;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> CSVReader::SplitCells(std::string_view line) {
    // A comma splits when an even number of quotes follows it on the line,
    // that is, when it stands outside quotes.
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    std::vector<std::string> cells;
    size_t start = 0;
    // In a,"b,c",d the commas have 2, 1 and 0 quotes after them, so the first and last split and
    // the middle one stays in its cell.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

CSVValue CSVReader::TypeCell(std::string cell) {
    TrimQuotes(cell);
    std::string s;
    s.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            s += '\n';
            ++i;
        } else {
            s += cell[i];
        }
    }
    TrimQuotes(s);
    // Must come after the loop above, which needs the backslash to recognise \n.
    std::erase(s, '\\');
    // Int is tried first, since ParseFloat would take whole numbers too; "007" becomes the int 7
    // and loses its zeros.
    if (auto i = ParseInt(s)) return *i;
    if (auto f = ParseFloat(s)) return *f;
    return s;
}

CSVTable CSVReader::ParseData(std::string_view text) {
    CSVTable table;
    const auto lines = SplitLines(text);
    if (lines.size() < 2) return table;
    // Header cells skip TypeCell, so quotes or spaces around a name stay part of its key.
    table.columns = SplitCells(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        auto cells = SplitCells(lines[i]);
        // An empty first cell ends the table (a blank line, or the end of the file).
        if (cells.empty() || cells[0].empty()) break;
        CSVRow row;
        // A short row simply lacks its last columns, and cells beyond the header are dropped.
        const size_t n = std::min(table.columns.size(), cells.size());
        for (size_t j = 0; j < n; ++j) row[table.columns[j]] = TypeCell(std::move(cells[j]));
        table.rows.push_back(std::move(row));
    }
    return table;
}
