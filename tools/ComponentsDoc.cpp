#include "tools/ComponentsDoc.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string name, type, value;
};

std::string Number(float v) {
    return fmt::format("{:g}", v);
}

/// One field's type and value, as a fresh component holds it.
class DocFields final : public eng::Fields {
public:
    explicit DocFields(std::string prefix = {}) : prefix_(std::move(prefix)) {}
    using eng::Fields::operator();

    void operator()(const char* n, bool& v) override { Add(n, "bool", v ? "true" : "false"); }
    void operator()(const char* n, int& v) override { Add(n, "int", std::to_string(v)); }
    void operator()(const char* n, float& v) override { Add(n, "float", Number(v)); }
    void operator()(const char* n, std::string& v) override { Add(n, "string", v.empty() ? "" : "\"" + v + "\""); }
    void operator()(const char* n, glm::vec2& v) override {
        Add(n, "vec2", fmt::format("({}, {})", Number(v.x), Number(v.y)));
    }
    void operator()(const char* n, glm::vec3& v) override {
        Add(n, "vec3", fmt::format("({}, {}, {})", Number(v.x), Number(v.y), Number(v.z)));
    }
    void operator()(const char* n, glm::vec4& v) override {
        Add(n, "vec4", fmt::format("({}, {}, {}, {})", Number(v.x), Number(v.y), Number(v.z), Number(v.w)));
    }
    void operator()(const char* n, eng::Color& v) override {
        Add(n, "colour", fmt::format("({}, {}, {}, {})", Number(v.r), Number(v.g), Number(v.b), Number(v.a)));
    }
    void operator()(const char* n, eng::AnimationCurve& v) override {
        Add(n, "curve", v.Empty() ? "" : fmt::format("{} keys", v.Keys().size()));
    }
    void Handler(const char* n, std::function<void(int)>) override { handlers.emplace_back(n); }

    std::vector<Row> rows;
    std::vector<std::string> handlers;

protected:
    void EnumField(const char* n, int& v, std::span<const char* const> names) override {
        std::string all;
        for (const char* name : names) all += (all.empty() ? "" : ", ") + std::string(name);
        const bool known = v >= 0 && static_cast<size_t>(v) < names.size();
        Add(n, names.empty() ? "enum" : "one of " + all, known ? names[static_cast<size_t>(v)] : std::to_string(v));
    }
    void RefField(const char* n, eng::RefBase&, eng::RefResolver) override { Add(n, "reference", ""); }
    void AssetField(const char* n, eng::AssetBase& a) override { Add(n, "asset", a.path); }
    void NestedField(const char* n, const std::function<void(eng::Fields&)>& describe) override {
        if (*n) Add(n, "object", "");
        // A list's element is visited without a name of its own: its fields follow the list's "name[]".
        DocFields inner(prefix_ + (*n ? std::string(n) + "." : std::string()));
        describe(inner);
        rows.insert(rows.end(), inner.rows.begin(), inner.rows.end());
    }
    void ListField(const char* n, eng::ListAccess& list) override {
        // The element's type is read off one element; a fresh component's list is put back as it was.
        const size_t size = list.Size();
        std::vector<std::string> values;
        for (size_t i = 0; i < size; ++i) {
            DocFields one;
            list.Visit(i, one, "item");
            if (one.rows.size() == 1) values.push_back(one.rows.front().value);
        }
        if (size == 0) list.Resize(1);
        DocFields element(prefix_ + n + "[].");
        list.Visit(0, element, "");
        if (size == 0) list.Resize(0);
        const bool scalar = element.rows.size() == 1 && element.rows.front().name == prefix_ + n + "[].";
        const std::string type = scalar ? element.rows.front().type : "object";
        std::string value = "[]";
        if (size > 0)
            value = values.size() == size && size <= 6 ? "[" + Join(values) + "]" : fmt::format("{} items", size);
        Add(n, "list of " + type, value);
        if (!scalar)
            for (auto& r : element.rows)
                if (r.name != prefix_ + n + "[].") rows.push_back(r);
    }

private:
    static std::string Join(const std::vector<std::string>& v) {
        std::string out;
        for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
        return out;
    }
    void Add(const char* n, std::string type, std::string value) {
        rows.push_back({prefix_ + n, std::move(type), std::move(value)});
    }
    std::string prefix_;
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The sources, to find where a component is declared and how its members are documented.
struct Sources {
    explicit Sources(const fs::path& root) {
        for (const char* dir : {"engine", "game"}) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(root / dir, ec); it != fs::recursive_directory_iterator();
                 ++it) {
                const auto ext = it->path().extension();
                if (ext != ".h" && ext != ".cpp") continue;
                files.push_back({fs::relative(it->path(), root).generic_string(), ReadText(it->path())});
            }
        }
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<std::pair<std::string, std::string>> files;
};

/// The text between the brace at `open` and its match.
std::string Block(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return text.substr(open + 1, i - open - 1);
    }
    return {};
}

struct Located {
    std::string header;                           ///< path of the header declaring the class
    std::string body;                             ///< its field description
    std::map<std::string, std::string> memberOf;  ///< content name -> member name
    std::map<std::string, std::string> headerOf;  ///< content name -> header of the part that holds it
    std::vector<std::string> bases;               ///< the classes it derives from, as declared
    std::map<std::string, std::string> holderOf;  ///< content name -> member of a struct that holds it
};

/// The type a member is declared with in a header's text, or "".
std::string TypeOf(const std::string& text, const std::string& member) {
    // The member's declaration, not a `return member;`.
    const std::regex declares("(\\w+)\\s+" + member + "\\s*[;{]");
    for (auto d = std::sregex_iterator(text.begin(), text.end(), declares); d != std::sregex_iterator(); ++d)
        if ((*d)[1] != "return") return (*d)[1];
    return {};
}

/// Where each class is declared and describes its fields, found in one pass over the sources.
std::map<std::string, Located> IndexClasses(const Sources& src) {
    std::map<std::string, Located> index;
    const std::regex decl("(class|struct) (\\w+)\\b([^;{()]*)\\{");
    const std::regex base("(public|protected|private)\\s+(\\w+::)*(\\w+)");
    const std::regex outOfLine("(\\w+)::Describe\\([^)]*\\)\\s*(const\\s*)?\\{");
    const std::regex inlineDescribe("void Describe\\([^)]*\\)[^{;]*\\{");
    for (const auto& [path, text] : src.files) {
        if (path.ends_with(".h")) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), decl); it != std::sregex_iterator(); ++it) {
                Located& l = index[(*it)[2]];
                if (!l.header.empty()) continue;
                l.header = path;
                const std::string heads = (*it)[3];
                for (auto b = std::sregex_iterator(heads.begin(), heads.end(), base); b != std::sregex_iterator(); ++b)
                    l.bases.push_back((*b)[3]);
                const std::string cls = Block(text, static_cast<size_t>(it->position(0) + it->length(0) - 1));
                std::smatch d;
                if (l.body.empty() && std::regex_search(cls, d, inlineDescribe))
                    l.body = Block(cls, static_cast<size_t>(d.position(0) + d.length(0) - 1));
            }
        } else {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), outOfLine); it != std::sregex_iterator();
                 ++it)
                index[(*it)[1]].body = Block(text, static_cast<size_t>(it->position(0) + it->length(0) - 1));
        }
    }
    const std::regex pair("\\b\\w+\\(\"(\\w+)\",\\s*([\\w.>-]+)");
    for (auto& [name, l] : index) {
        for (auto it = std::sregex_iterator(l.body.begin(), l.body.end(), pair); it != std::sregex_iterator(); ++it) {
            std::string expr = (*it)[2];
            const size_t cut = expr.find_last_of(".>");
            // `tuning.missileCount`: a field of a struct the component holds.
            if (const size_t dot = expr.find('.'); dot != std::string::npos && dot == cut)
                l.holderOf.emplace((*it)[1], expr.substr(0, dot));
            if (cut != std::string::npos) expr = expr.substr(cut + 1);
            l.memberOf.emplace((*it)[1], expr);
        }
    }
    // A component whose fields live in parts of its own (`screens.Describe(f)`) documents
    // them where each part's class declares them.
    const std::regex part("\\b(\\w+)\\.Describe\\(");
    std::map<std::string, const std::string*> textOf;
    for (const auto& [path, text] : src.files) textOf[path] = &text;
    for (auto& [name, l] : index) {
        const auto text = textOf.find(l.header);
        if (text == textOf.end()) continue;
        for (const auto& [key, holder] : l.holderOf) {
            const auto found = index.find(TypeOf(*text->second, holder));
            if (found != index.end() && &found->second != &l) l.headerOf.emplace(key, found->second.header);
        }
        for (auto it = std::sregex_iterator(l.body.begin(), l.body.end(), part); it != std::sregex_iterator(); ++it) {
            const auto found = index.find(TypeOf(*text->second, (*it)[1].str()));
            if (found == index.end() || &found->second == &l) continue;
            for (const auto& [key, member] : found->second.memberOf) {
                l.memberOf.emplace(key, member);
                l.headerOf.emplace(key, found->second.header);
            }
        }
    }
    return index;
}

std::string Trim(std::string s) {
    const auto a = s.find_first_not_of(" \t");
    const auto b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The member's documentation in one line: its trailing `///<` or the `///` lines above it.
std::string MeaningOf(const std::string& headerText, const std::string& member) {
    std::vector<std::string> lines;
    std::istringstream in(headerText);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::regex declares("^[^/(]*[\\s*&]" + member + "\\s*(=|\\{|;|\\[)");
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!std::regex_search(lines[i], declares)) continue;
        if (const size_t at = lines[i].find("///<"); at != std::string::npos) return Trim(lines[i].substr(at + 4));
        std::string above;
        for (size_t j = i; j-- > 0 && Trim(lines[j]).rfind("///", 0) == 0;)
            above = Trim(Trim(lines[j]).substr(3)) + (above.empty() ? "" : " " + above);
        return above;
    }
    return {};
}

std::string Cell(std::string s) {
    std::string out;
    for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

}  // namespace

std::string ComponentsReference(const fs::path& sourceRoot) {
    const Sources src(sourceRoot);
    const std::map<std::string, Located> index = IndexClasses(src);
    std::map<std::string, const std::string*> textOf;
    for (const auto& [path, text] : src.files) textOf[path] = &text;
    std::vector<std::string> names = eng::ComponentRegistry::Names();
    std::sort(names.begin(), names.end());
    std::string out =
        "# Components\n\n"
        "Every component content may name in a template (`\"type\"`), with the fields a template sets, each\n"
        "field's type, its default (what a template that leaves it out gets) and what it means. Generated\n"
        "by `rh_components_doc` from each component's field description and the comment on the member;\n"
        "do not edit by hand: `build/test/tools/rh_components_doc docs/COMPONENTS.md` writes it again, and\n"
        "the `ComponentsReference` test fails while it is out of date.\n";
    for (const auto& name : names) {
        std::unique_ptr<eng::Component> c = eng::ComponentRegistry::Create(name);
        if (!c) continue;
        DocFields doc;
        c->Describe(doc);
        static const Located none;
        const auto found = index.find(name);
        const Located& where = found != index.end() ? found->second : none;
        const auto text = textOf.find(where.header);
        const std::string& headerText = text != textOf.end() ? *text->second : none.header;
        out += fmt::format("\n## {}\n\n", name);
        if (!where.header.empty()) out += fmt::format("Declared in `{}`.\n\n", where.header);
        if (doc.rows.empty()) out += "No content fields.\n";
        if (!doc.rows.empty()) out += "| field | type | default | meaning |\n|---|---|---|---|\n";
        for (const auto& r : doc.rows) {
            // A nested field's own name is the part after its last dot.
            std::string key = r.name.substr(r.name.find_last_of('.') + 1);
            if (key.empty()) key = r.name;
            const auto member = where.memberOf.find(key);
            const auto partHeader = where.headerOf.find(key);
            const auto partText = partHeader != where.headerOf.end() ? textOf.find(partHeader->second) : textOf.end();
            const std::string& name = member != where.memberOf.end() ? member->second : key;
            std::string meaning = MeaningOf(partText != textOf.end() ? *partText->second : headerText, name);
            // A field the component inherits is documented where its base class declares it.
            std::vector<std::string> bases = where.bases;
            for (size_t b = 0; b < bases.size() && b < 8 && meaning.empty(); ++b) {
                const auto located = index.find(bases[b]);
                if (located == index.end()) continue;
                const auto baseText = textOf.find(located->second.header);
                if (baseText != textOf.end()) meaning = MeaningOf(*baseText->second, name);
                bases.insert(bases.end(), located->second.bases.begin(), located->second.bases.end());
            }
            // A field of a listed or held struct (`m_effectList[].duration`) is documented by the struct.
            if (const size_t cut = r.name.find_first_of(".["); meaning.empty() && cut != std::string::npos) {
                const std::string top = r.name.substr(0, cut);
                const auto held = where.memberOf.find(top);
                const std::regex declares("(\\w+)\\s*>?\\s+" + (held != where.memberOf.end() ? held->second : top) +
                                          "\\s*[;{=]");
                std::smatch d;
                const auto type = std::regex_search(headerText, d, declares) ? index.find(d[1]) : index.end();
                const auto typeText = type != index.end() ? textOf.find(type->second.header) : textOf.end();
                if (typeText != textOf.end()) {
                    const auto inner = type->second.memberOf.find(key);
                    meaning = MeaningOf(*typeText->second, inner != type->second.memberOf.end() ? inner->second : key);
                }
            }
            out += fmt::format("| `{}` | {} | {} | {} |\n", r.name, Cell(r.type), Cell(r.value), Cell(meaning));
        }
        if (!doc.handlers.empty()) {
            std::string list;
            for (const auto& h : doc.handlers) list += (list.empty() ? "`" : ", `") + h + "`";
            out += fmt::format("\nHandlers a button may bind: {}.\n", list);
        }
    }
    return out;
}
