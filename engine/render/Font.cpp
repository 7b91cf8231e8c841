/*
 * Turns UTF-8 text into a bitmap, drawing each character with the first face in an ordered list
 * that has its glyph. The text is decoded to code points, Layout splits them into lines and notes
 * a face index for each character, and Render draws runs of equal face through SDL_ttf and blends
 * them into one picture. Measure uses the same layout without drawing. Opened faces are cached in
 * Impl, keyed by everything that changes the handle. Fonts are built from file lists or a JSON
 * description, and both ways end in FromFiles, which keeps the regular and bold lists in step.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/FontLookup.h"

namespace eng {

namespace {

// One rounded family for both weights; DejaVu covers the symbols it lacks, WenQuanYi the CJK.
// Each is asked of fontconfig by name; the path is where Debian's packages put it, for
// a system whose fontconfig does not know the family.
struct DefaultFace {
    // Null skips the fontconfig lookup, so the row's own file entry is taken as it stands.
    const char* family;
    const char* file;
};
const DefaultFace kDefaultFaces[] = {{"Quicksand Medium", "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf"},
                                     {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                                     {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}};
// Row i is the bold of row i in kDefaultFaces, so the order of the rows must match in both tables.
const DefaultFace kDefaultBoldFaces[] = {{"Quicksand:bold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
                                         {"DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
                                         {nullptr, ""}};

// Gives one path for each row, in table order: the file the lookup finds, else the row's own. The
// length 3 is part of the parameter type, so a table of another length will not compile against
// it.
std::vector<std::string> Faces(const DefaultFace (&faces)[3], bool bold) {
    std::vector<std::string> out;
    for (const DefaultFace& f : faces) {
        std::string file = f.family ? FontLookup::Find(f.family, bold) : std::string{};
        out.push_back(file.empty() ? f.file : file);
    }
    return out;
}

// The static makes the lookups run once, at the first call; a face installed while the program
// runs is not picked up.
const std::vector<std::string>& DefaultFiles() {
    static const std::vector<std::string> files = Faces(kDefaultFaces, false);
    return files;
}
const std::vector<std::string>& DefaultBoldFiles() {
    static const std::vector<std::string> files = Faces(kDefaultBoldFaces, true);
    return files;
}
// Set and reset without a lock, so Default and ReleaseDefault must not run at the same time on
// different threads.
std::shared_ptr<Font> g_default;

// The high bits of the lead byte pick the length and the payload bits are shifted together: C3 A9
// gives 0x03 << 6 | 0x29 = 0xE9. A stray continuation byte, or a lead byte with too little text
// after it, becomes U+FFFD and advances by one byte, so the loop cannot stall or read past the
// end.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = (c & 0x07u) << 18 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12 |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Takes runs back to UTF-8 for SDL_ttf. 0xE9 is below 0x800, so it becomes 0xC0 | 0x03 and 0x80 |
// 0x29, that is C3 A9.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Layout may break a line at these characters without a space. The ranges take in Hangul syllables
// and the fullwidth forms as well as ideographs.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// "Over" in straight alpha: the source laid on what is there.
void BlendOver(Bitmap& dst, SDL_Surface* src, int ox, int oy) {
    // RGBA32 has the same byte order on little and big endian machines, so a row can be read as
    // Color32 below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const int dy = oy + y;
        // Rows and columns that fall outside the destination are dropped, so the offsets may be
        // negative.
        if (dy < 0 || dy >= dst.Height()) continue;
        // The pitch is in bytes and may include padding, so rows are stepped on a byte pointer,
        // not by width.
        const auto* row = reinterpret_cast<const Color32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int dx = ox + x;
            if (dx < 0 || dx >= dst.Width()) continue;
            const Color32 sp = row[x];
            // Besides saving work, this keeps oa above zero, and mix divides by oa.
            if (sp.a == 0) continue;
            Color32& dp = dst.At(dx, dy);
            const float sa = sp.a / 255.0f, da = dp.a / 255.0f;
            // White with alpha 51 over opaque black: sa = 0.2, oa = 0.2 + 1 * 0.8 = 1, and mix
            // gives 255 * 0.2 / 1, about 51. Dividing by oa turns the weighted sum back into
            // straight alpha.
            const float oa = sa + da * (1 - sa);
            auto mix = [&](uint8_t sc, uint8_t dc) {
                return static_cast<uint8_t>(std::clamp((sc * sa + dc * da * (1 - sa)) / oa, 0.0f, 255.0f));
            };
            dp = {mix(sp.r, dp.r), mix(sp.g, dp.g), mix(sp.b, dp.b), static_cast<uint8_t>(oa * 255.0f + 0.5f)};
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

struct Font::Impl {
    // Both lists have the same length, and a position in them is the face index that the rest of
    // Impl passes around.
    std::vector<std::string> files, boldFiles;
    // Keyed by face index, size, outline and bold. Outline and style are set on the TTF_Font
    // itself, so each combination needs a handle of its own.
    std::map<std::tuple<size_t, int, int, bool>, TTF_Font*> faces;

    ~Impl() {
        // Closing a face needs a running SDL_ttf; a font that outlives TTF_Quit leaves its handles
        // alone.
        if (!TTF_WasInit()) return;
        for (auto& [k, f] : faces)
            if (f) TTF_CloseFont(f);
    }

    // False means that bold has to come from SDL_ttf's synthetic style, which Face switches on and
    // Advance avoids.
    bool DrawnBold(size_t idx) const { return idx < boldFiles.size() && !boldFiles[idx].empty(); }

    // Opens a face at its first use and serves it from the cache afterwards. The cache owns the
    // handle, so callers must not close it, and they must be ready for null. The index must be
    // below files.size().
    TTF_Font* Face(size_t idx, int size, int outline, bool bold) {
        auto key = std::make_tuple(idx, size, outline, bold);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second;
        const std::string& file = bold && DrawnBold(idx) ? boldFiles[idx] : files[idx];
        TTF_Font* f = TTF_OpenFont(file.c_str(), size);
        if (!f) {
            Log::Error("Font {} could not be opened: {}", file, TTF_GetError());
        } else {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (outline > 0) TTF_SetFontOutline(f, outline);
            if (bold && !DrawnBold(idx)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        // A null is stored too, so a file that will not open is logged once for each key and not
        // at every draw.
        faces[key] = f;
        return f;
    }

    // Looks only at the regular faces, even for bold text, so a character keeps the same face
    // index in both weights. A character that no face has goes to face 0.
    size_t FaceFor(char32_t c, int size) {
        for (size_t i = 0; i < files.size(); ++i) {
            TTF_Font* f = Face(i, size, 0, false);
            if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) return i;
        }
        return 0;
    }

    // Measures without the outline, so the outline pass and the text pass share the same
    // positions. A face that did not open, or a glyph without metrics, counts as zero wide.
    int Advance(char32_t c, size_t face, const TextStyle& st) {
        // An emboldened face reports advances wider than it draws, which pushed
        // centred bold text off to the left: measure it by its plain face.
        TTF_Font* f = Face(face, st.sizePx, 0, st.bold && DrawnBold(face));
        int adv = 0;
        if (!f || TTF_GlyphMetrics32(f, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &adv) != 0)
            return 0;
        return adv;
    }

    // faces[i] is the face index of text[i], so the two must be cut and trimmed together. The
    // width is the sum of the advances, without outline or margin.
    struct Line {
        std::u32string text;
        std::vector<size_t> faces;
        int width = 0;
    };

    // Fills a line until it is wider than the wrap width, then cuts it at the last break and
    // carries the rest over. With characters 10 wide and a limit of 45, "ab cde" overflows at d
    // with 50: lastBreak is 2, cut is 3, "ab " is trimmed to "ab", and "cd" goes on to take the e.
    std::vector<Line> Layout(std::string_view utf8, const TextStyle& st) {
        std::vector<Line> lines;
        const std::u32string all = DecodeUtf8(utf8);
        Line cur;
        int lastBreak = -1;  // index in cur after which a break may go
        auto push = [&](char32_t c) {
            const size_t face = FaceFor(c, st.sizePx);
            cur.text.push_back(c);
            cur.faces.push_back(face);
            cur.width += Advance(c, face, st);
        };
        auto recompute = [&](Line& l) {
            l.width = 0;
            for (size_t i = 0; i < l.text.size(); ++i) l.width += Advance(l.text[i], l.faces[i], st);
        };
        for (char32_t c : all) {
            // Dropping the carriage return makes CR LF count as one line break.
            if (c == U'\r') continue;
            if (c == U'\n') {
                lines.push_back(std::move(cur));
                // The move leaves the old width in place and the text unspecified, so a fresh Line
                // is needed here.
                cur = Line{};
                lastBreak = -1;
                continue;
            }
            // Noted before push, so the break falls in front of the CJK character; a space is
            // noted after push and stays on the old line.
            if (IsCjk(c) && !cur.text.empty()) lastBreak = static_cast<int>(cur.text.size()) - 1;
            push(c);
            if (c == U' ') lastBreak = static_cast<int>(cur.text.size()) - 1;
            // A single character wider than the limit stays on its line, since cutting it off
            // would only leave an empty line behind.
            if (st.wrapWidthPx > 0 && cur.width > st.wrapWidthPx && cur.text.size() > 1) {
                // Without a break, just the last character moves down. If the overflowing
                // character is itself a space, cut equals the length and the next line starts
                // empty.
                const size_t cut = lastBreak >= 0 ? static_cast<size_t>(lastBreak) + 1 : cur.text.size() - 1;
                Line next;
                next.text = cur.text.substr(cut);
                next.faces.assign(cur.faces.begin() + static_cast<long>(cut), cur.faces.end());
                cur.text.resize(cut);
                cur.faces.resize(cut);
                // Spaces at the cut must not count in the width, or centred and right-aligned
                // lines would sit off their place.
                while (!cur.text.empty() && cur.text.back() == U' ') {
                    cur.text.pop_back();
                    cur.faces.pop_back();
                }
                while (!next.text.empty() && next.text.front() == U' ') {
                    next.text.erase(0, 1);
                    next.faces.erase(next.faces.begin());
                }
                recompute(cur);
                recompute(next);
                lines.push_back(std::move(cur));
                cur = std::move(next);
                // The old index belonged to the finished line, so the break is looked for again in
                // the text carried over.
                lastBreak = -1;
                for (size_t i = 0; i < cur.text.size(); ++i)
                    if (cur.text[i] == U' ' || IsCjk(cur.text[i])) lastBreak = static_cast<int>(i);
            }
        }
        // Pushed even when empty, so there is at least one line, and text that ends in a line feed
        // gets a blank line after it.
        lines.push_back(std::move(cur));
        return lines;
    }
};

Font::~Font() = default;

static bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error("Text drawing is not available: {}", TTF_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<Font> Font::FromFiles(std::vector<std::string> files, std::vector<std::string> boldFiles) {
    if (files.empty()) {
        files = DefaultFiles();
        boldFiles = DefaultBoldFiles();
    }
    // Pads with empty entries, or drops surplus ones, so that boldFiles[i] is valid for each i in
    // the loop below.
    boldFiles.resize(files.size());
    // std::make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    // A face that is not installed is left out once here, not failed at every size.
    for (size_t i = 0; i < files.size(); ++i) {
        // With an error code, exists returns false on a file system error instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(files[i], ec)) {
            Log::Warning("Font {} is not installed; its fallbacks draw instead", files[i]);
            continue;
        }
        if (!boldFiles[i].empty() && !std::filesystem::exists(boldFiles[i], ec)) boldFiles[i].clear();
        // Both lists grow together, so the pairs still match after a face has been skipped.
        f->impl_->files.push_back(files[i]);
        f->impl_->boldFiles.push_back(boldFiles[i]);
    }
    // Keeps at least one entry, because LineHeight and Render ask for face 0 without checking the
    // length.
    if (f->impl_->files.empty()) {
        f->impl_->files = {files.front()};  // nothing installed: the error comes when it is drawn
        f->impl_->boldFiles = {""};
    }
    return f;
}

std::shared_ptr<Font> Font::Default() {
    if (!g_default) g_default = FromFiles(DefaultFiles(), DefaultBoldFiles());
    return g_default;
}

// Drops only this reference: a caller that still holds the font keeps it alive, and the next
// Default builds a new one. For ~Impl to close the faces, the last reference must go before
// TTF_Quit.
void Font::ReleaseDefault() {
    g_default.reset();
}

// Returns null only when the description has no list "files". An entry that cannot be resolved is
// skipped with a warning, and the default faces are added behind the rest.
std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& file, Resources& from) {
    std::ifstream in(file);
    // The last argument turns exceptions off: an unreadable or malformed file gives a discarded
    // value, which the is_object test rejects.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) {
        Log::Error("Font {} needs a list \"files\"", file.string());
        return nullptr;
    }
    // Installed system faces, a family by name ("Fredoka", "Noto Sans:bold"), or font files inside the content.
    auto resolve = [&](const std::string& name) -> std::string {
        // A path with ".." is not taken directly; it holds a slash, so it is no family name either
        // and goes to the content lookup.
        if (name.rfind("/usr/share/fonts/", 0) == 0 && name.find("..") == std::string::npos) return name;
        if (FontLookup::IsFamilyName(name)) {
            if (std::string found = FontLookup::Find(name, name.find(":bold") != std::string::npos); !found.empty())
                return found;
            Log::Warning("Font {}: family {} is not installed", file.string(), name);
            return {};
        }
        if (auto p = from.Resolve(name, {""}, true)) return p->string();
        Log::Warning("Font {}: face {} not found", file.string(), name);
        return {};
    };
    const nlohmann::json bolds =
        j.contains("boldFiles") && j["boldFiles"].is_array() ? j["boldFiles"] : nlohmann::json::array();
    std::vector<std::string> files, boldFiles;
    // The index i runs over the JSON list, not over the faces kept, so a skipped face takes its
    // bold with it: if files[0] is not found, files[1] is still paired with bolds[1].
    for (size_t i = 0; i < j["files"].size(); ++i) {
        const auto& e = j["files"][i];
        if (!e.is_string()) continue;
        std::string face = resolve(e.get<std::string>());
        if (face.empty()) continue;
        files.push_back(std::move(face));
        boldFiles.push_back(i < bolds.size() && bolds[i].is_string() ? resolve(bolds[i].get<std::string>()) : "");
    }
    // Always a fallback.
    files.insert(files.end(), DefaultFiles().begin(), DefaultFiles().end());
    boldFiles.insert(boldFiles.end(), DefaultBoldFiles().begin(), DefaultBoldFiles().end());
    return FromFiles(std::move(files), std::move(boldFiles));
}

std::u32string Font::Missing(std::string_view utf8) {
    std::u32string missing;
    // No glyph can be checked without SDL_ttf, so the whole text is returned, line breaks and
    // repeats included.
    if (!EnsureTtf()) return DecodeUtf8(utf8);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n' || c == U'\r' || missing.find(c) != std::u32string::npos) continue;
        bool drawn = false;
        for (size_t i = 0; i < impl_->files.size() && !drawn; ++i) {
            TTF_Font* f = impl_->Face(i, 24, 0, false);
            drawn = f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c));
        }
        if (!drawn) missing.push_back(c);
    }
    return missing;
}

// The first face alone sets the line height, whichever faces the text uses. When it cannot be
// opened, the size itself stands in.
int Font::LineHeight(int sizePx) {
    if (!EnsureTtf()) return sizePx;
    TTF_Font* f = impl_->Face(0, std::max(1, sizePx), 0, false);
    return f ? TTF_FontLineSkip(f) : sizePx;
}

std::pair<int, int> Font::Measure(std::string_view utf8, const TextStyle& st) {
    if (!EnsureTtf()) return {0, 0};
    TextStyle s = st;
    s.sizePx = std::max(1, s.sizePx);
    auto lines = impl_->Layout(utf8, s);
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // A line skip of 30 with spacing 1.5 gives 45; two lines with an outline of 2 are then 2 * 45
    // + 4 = 94 high.
    const int lh = static_cast<int>(static_cast<float>(LineHeight(s.sizePx)) * s.lineSpacing);
    return {w + 2 * s.outlinePx, lh * static_cast<int>(lines.size()) + 2 * s.outlinePx};
}

Bitmap Font::Render(std::string_view utf8, const TextStyle& st) {
    if (!EnsureTtf() || utf8.empty()) return {};
    TextStyle s = st;
    s.sizePx = std::clamp(s.sizePx, 1, 512);
    auto lines = impl_->Layout(utf8, s);
    int maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, l.width);
    // Room for the outline on both sides and a clear pixel at each edge. Text 100 wide with a wrap
    // width of 200 and an outline of 2 gives 200 + 4 + 2 = 206.
    const int boxW = (s.wrapWidthPx > 0 ? std::max(maxW, s.wrapWidthPx) : maxW) + 2 * s.outlinePx + 2;
    const int lh = static_cast<int>(static_cast<float>(LineHeight(s.sizePx)) * s.lineSpacing);
    const int boxH = lh * static_cast<int>(lines.size()) + 2 * s.outlinePx + 2;
    // Clear, but already in the text colour, so filtering between glyph edges and empty pixels
    // does not bring in another colour.
    Bitmap img(boxW, boxH, {s.color.r, s.color.g, s.color.b, 0});
    TTF_Font* base = impl_->Face(0, s.sizePx, 0, s.bold);
    const int baseAscent = base ? TTF_FontAscent(base) : s.sizePx;
    // The anchors run left, centre, right in each group of three, so the remainder is the
    // horizontal part: LowerRight is 8, and 8 % 3 = 2 is right.
    const int hAlign = static_cast<int>(s.alignment) % 3;
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        int x = hAlign == 0   ? 0
                : hAlign == 1 ? (boxW - 2 * s.outlinePx - 2 - line.width) / 2
                              : boxW - 2 * s.outlinePx - 2 - line.width;
        const int y = static_cast<int>(li) * lh;
        // Pass 0 lays down the outline of the whole line and pass 1 the text on top, so the
        // outline of one run cannot cover the letters of its neighbour. Without an outline only
        // pass 1 runs.
        for (int pass = s.outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
            int rx = x;
            for (size_t i = 0; i < line.text.size();) {
                size_t j = i;
                while (j < line.text.size() && line.faces[j] == line.faces[i]) ++j;
                const size_t face = line.faces[i];
                std::u32string run = line.text.substr(i, j - i);
                TTF_Font* f = impl_->Face(face, s.sizePx, pass == 0 ? s.outlinePx : 0, s.bold);
                // The ascent is read from the face without outline, so both passes get the same
                // baseline.
                TTF_Font* plain = impl_->Face(face, s.sizePx, 0, s.bold);
                int runW = 0;
                // These are the same advances Layout added up, and rx moves on by them even if the
                // run could not be drawn, so later runs keep their place.
                for (size_t k = i; k < j; ++k) runW += impl_->Advance(line.text[k], face, s);
                if (f && plain) {
                    const Color32 c = pass == 0 ? s.outlineColor : s.color;
                    SDL_Color col{c.r, c.g, c.b, 255};
                    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, EncodeUtf8(run).c_str(), col);
                    if (surf) {
                        // Puts all faces on one baseline: with an ascent of 30 in the first face
                        // and 24 in this one, the run moves down by 6.
                        const int dy = baseAscent - TTF_FontAscent(plain);
                        // The outlined surface reaches outlinePx further on each side, so the text
                        // starts that much further in: with an outline of 2, they land at +1 and
                        // +3.
                        const int off = pass == 0 ? 0 : s.outlinePx;
                        BlendOver(img, surf, rx + off + 1, y + dy + off + 1);
                        SDL_FreeSurface(surf);
                    }
                }
                rx += runW;
                i = j;
            }
        }
    }
    return img;
}

}  // namespace eng
