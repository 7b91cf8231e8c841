/*
 * Turns template JSON into live scene objects in stages. Loading only parses; instantiating first
 * merges nested templates and overrides into a tree of plain Nodes, then builds objects and
 * components from that tree. References are queued while building, because their targets may not
 * exist yet, and are resolved once the tree stands; the root is activated last. Each inclusion of
 * a template gets a scope number, which travels with the values it wrote and tells from which
 * object their references start.
 */
#include "engine/content/Template.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/RecordReader.h"
#include "engine/log/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace eng {

using Json = nlohmann::ordered_json;

Template::~Template() = default;

const Json& Template::Root() const {
    return *root_;
}

// Returns null after logging when the text is no JSON object. An unreadable file ends the same
// way, since its empty text does not parse. Resources::Load then remembers the path as refused.
std::shared_ptr<Template> Template::LoadFile(const std::filesystem::path& file, Resources& from) {
    std::ifstream in(file, std::ios::binary);
    auto t = std::make_shared<Template>();
    // The file was found under the root: naming it needs no look at the disk.
    const auto rel = file.lexically_relative(from.Root());
    // The relative path comes out empty when none can be formed, for instance with different root
    // names; the full path then serves as the name.
    t->name_ = rel.empty() ? file.string() : rel.string();
    // Parsed from memory: reading the stream a character at a time costs twice as much.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        t->root_ = std::make_unique<Json>(Json::parse(text));
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", t->name_, e.what());
        return nullptr;
    }
    if (!t->root_->is_object()) {
        Log::Error("{}: a template must be a JSON object", t->name_);
        return nullptr;
    }
    return t;
}

// Unlike LoadFile this does not check that the root is an object; Resolver::Resolve refuses such a
// root when the template is instantiated.
std::shared_ptr<Template> Template::FromText(std::string_view json, std::string name) {
    auto t = std::make_shared<Template>();
    t->name_ = std::move(name);
    try {
        t->root_ = std::make_unique<Json>(Json::parse(json));
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", t->name_, e.what());
        return nullptr;
    }
    return t;
}

namespace {

// Counts templates inside templates only; children are resolved at their parent's depth.
constexpr int kMaxNesting = 16;
/// Templates one instance may expand into, all nesting counted.
constexpr int kMaxExpansions = 2048;

/// Where a value was written: the file, and the template root its references start from.
struct Origin {
    std::string file;
    // Scope 0 is the template being instantiated; nested ones count from 1.
    int scope = 0;
};

struct CompEntry {
    std::string type;
    Json fields = Json::object();
    // Where the component was first added, which holds for its fields unless fieldOrigin says
    // otherwise.
    Origin origin;
    std::map<std::string, Origin> fieldOrigin;  ///< for fields set by an outer template
};

// One object after merging, still plain data: the scene is not touched until the whole tree has
// been resolved.
struct Node {
    Origin origin;
    std::vector<int> scopeRoots;  ///< scopes this node is the root of (a template of a template: several)
    std::string name = "Object";
    std::optional<std::string> tag;
    // Kept as raw JSON and checked only in Build, so an outer template can replace a value before
    // it is judged. Unset means the built object keeps its default.
    std::optional<Json> layer, position, rotation, scale;
    bool active = true;
    std::vector<CompEntry> comps;
    std::vector<Node> children;
};

class Resolver {
public:
    // Counts the scopes handed out, and so doubles as the tally held against kMaxExpansions.
    int scopes = 0;
    bool tooDeepLogged = false;

    // Builds a Node from the entry's template, if it names one, and lays the entry's own keys over
    // it. Nothing comes back when the entry is no object or its template fails: a child is then
    // left out of its parent, and at the root the whole instantiation stops.
    std::optional<Node> Resolve(const Json& j, const Origin& at, int depth) {
        if (!j.is_object()) {
            Log::Error("{}: an object entry must be a JSON object", at.file);
            return std::nullopt;
        }
        Node node;
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) {
                Log::Error("{}: \"template\" must be a resource path", at.file);
                return std::nullopt;
            }
            // Depth alone would not do: a template including itself twice doubles at each level,
            // so 16 levels could mean over 65,000 copies. The count of scopes stops that growth.
            if (depth >= kMaxNesting || scopes >= kMaxExpansions) {
                // Said once: a template that includes itself twice would say it millions of times.
                if (!tooDeepLogged)
                    Log::Error(
                        "{}: template '{}' nests too deep or expands into more than {} templates (a template "
                        "that includes itself?)",
                        at.file, it->get<std::string>(), kMaxExpansions);
                tooDeepLogged = true;
                return std::nullopt;
            }
            auto* res = Resources::Current();
            // Loaded quietly, because the line below names the file that asked for the template.
            auto inner = res ? res->Load<Template>(it->get<std::string>(), true) : nullptr;
            if (!inner) {
                Log::Error("{}: template '{}' not found", at.file, it->get<std::string>());
                return std::nullopt;
            }
            // Numbered per inclusion, not per file: a template used twice gets two scopes, so
            // equal paths in the two copies lead to different objects. Held in a local because the
            // recursion raises the counter.
            const int scope = ++scopes;
            auto resolved = Resolve(inner->Root(), Origin{inner->Name(), scope}, depth + 1);
            if (!resolved) return std::nullopt;
            node = std::move(*resolved);
            // When a template is itself built on another, the same node collects both scopes, the
            // innermost first, such as 2 and then 1.
            node.scopeRoots.push_back(scope);
        } else {
            node.origin = at;
        }
        // Applied after the inner template is complete, so the outer entry's values win and its
        // overrides can find the inner children.
        Apply(node, j, at, depth);
        return node;
    }

    // Lays one JSON entry over a node. Plain values replace, components merge by type and index,
    // and children are appended. Keys run in file order, so overrides reach only the children and
    // names set before them. A value refused here is logged and leaves the node as it was.
    void Apply(Node& node, const Json& j, const Origin& at, int depth) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "template" || key.starts_with("//") || key.starts_with("_")) continue;
            if (key == "name") {
                if (v.is_string())
                    node.name = v.get<std::string>();
                else
                    Log::Error("{}: {}: \"name\" must be text", at.file, node.name);
            } else if (key == "tag") {
                if (v.is_string())
                    node.tag = v.get<std::string>();
                else
                    Log::Error("{}: {}: \"tag\" must be text", at.file, node.name);
            } else if (key == "active") {
                if (v.is_boolean())
                    node.active = v.get<bool>();
                else
                    Log::Error("{}: {}: \"active\" must be true or false", at.file, node.name);
            } else if (key == "layer") {
                node.layer = v;
            } else if (key == "position") {
                node.position = v;
            } else if (key == "rotation") {
                node.rotation = v;
            } else if (key == "scale") {
                node.scale = v;
            } else if (key == "components") {
                if (!v.is_array()) {
                    Log::Error("{}: {}: \"components\" must be a list", at.file, node.name);
                    continue;
                }
                for (const auto& c : v) MergeComponent(node, c, at);
            } else if (key == "children") {
                if (!v.is_array()) {
                    Log::Error("{}: {}: \"children\" must be a list", at.file, node.name);
                    continue;
                }
                // A child that cannot be resolved is skipped, and its siblings are still added.
                for (const auto& c : v)
                    if (auto child = Resolve(c, at, depth)) node.children.push_back(std::move(*child));
            } else if (key == "overrides") {
                if (!v.is_object()) {
                    Log::Error("{}: {}: \"overrides\" must map child paths to values", at.file, node.name);
                    continue;
                }
                for (auto o = v.begin(); o != v.end(); ++o) {
                    Node* target = FindPath(node, o.key());
                    if (!target) {
                        Log::Error("{}: {}: override path '{}' not found", at.file, node.name, o.key());
                        continue;
                    }
                    if (!o.value().is_object()) {
                        Log::Error("{}: {}: override '{}' must be an object", at.file, node.name, o.key());
                        continue;
                    }
                    // The origin is that of the file holding the override, so references written
                    // in it start from that template's root and not from the inner one.
                    Apply(*target, o.value(), at, depth);
                }
            } else {
                Log::Error("{}: {}: unknown key \"{}\"", at.file, node.name, key);
            }
        }
    }

    // Walks child names from root, taking the first match at each step: "Gun/Barrel" finds Gun,
    // then Barrel below it. Empty and "." steps are passed over, so an empty path means root
    // itself. Null when a step has no match.
    static Node* FindPath(Node& root, std::string_view path) {
        Node* cur = &root;
        while (!path.empty() && cur) {
            const auto slash = path.find('/');
            const std::string_view head = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (head.empty() || head == ".") continue;
            Node* next = nullptr;
            for (auto& ch : cur->children)
                if (ch.name == head) {
                    next = &ch;
                    break;
                }
            cur = next;
        }
        return cur;
    }

    // Merges an entry into the component with the same type and index, or appends a new one when
    // there is no such component. The index counts from 0 among components of that type and is 0
    // when left out.
    static void MergeComponent(Node& node, const Json& c, const Origin& at) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Log::Error("{}: {}: a component entry needs a \"type\"", at.file, node.name);
            return;
        }
        const std::string type = c["type"].get<std::string>();
        int index = 0;
        if (auto it = c.find("index"); it != c.end() && it->is_number_integer()) index = it->get<int>();
        CompEntry* target = nullptr;
        int seen = 0;
        // seen rises only on a matching type: with Sprite, Body, Sprite, index 1 of Sprite picks
        // the third entry.
        for (auto& e : node.comps)
            if (e.type == type && seen++ == index) {
                target = &e;
                break;
            }
        if (!target) {
            node.comps.push_back(CompEntry{type, Json::object(), at, {}});
            // Taken after the push, which may have moved the vector's entries.
            target = &node.comps.back();
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type" || it.key() == "index") continue;
            // The value is replaced whole, not merged into the old one, so one origin per field is
            // enough.
            target->fields[it.key()] = it.value();
            // Only fields written somewhere other than the component's own origin get an entry;
            // OriginOf falls back to the component for the rest.
            if (at.scope != target->origin.scope || at.file != target->origin.file)
                target->fieldOrigin[it.key()] = at;
            else
                target->fieldOrigin.erase(it.key());
        }
    }
};

// A reference waiting for its target. assign points at the field inside the component, so the
// component must stay alive and in place until ResolveRefs has run.
struct PendingRef {
    std::function<void(const ResolvedRef&)> assign;
    RefResolver resolve;
    std::string path;
    Origin origin;
    std::string where;  ///< "Obj/Path: Type.field" for the log line
};

/// Reads one component's fields from its JSON entry; references wait until
/// the whole instance is built.
class TemplateFieldReader final : public RecordReader {
public:
    // The entry is held by reference and must outlive the reader; refs belongs to the builder and
    // lives on after it.
    TemplateFieldReader(const CompEntry& entry, std::string objectPath, std::vector<PendingRef>& refs)
        : RecordReader(entry.fields, entry.origin.file, entry.type, std::move(objectPath)),
          entry_(entry),
          refs_(refs) {}

protected:
    void RefField(const char* name, RefBase& r, RefResolver resolve) override {
        auto* j = Take(name);
        if (!j) return;
        // An explicit null clears the reference at once, while an absent key leaves it alone.
        if (j->is_null()) {
            r.Reset();
            return;
        }
        if (!j->is_string()) {
            Wrong(name, "a path to an object of this template", *j);
            return;
        }
        // Origin and log label are worked out now, because Where depends on the field being read
        // and the reader is gone when references are resolved.
        refs_.push_back({[&r](const ResolvedRef& o) { r.Reset(o.object, o.typed); }, resolve, j->get<std::string>(),
                         OriginOf(name), Where(name)});
    }

    std::string FileOf(const char* name) const override { return OriginOf(name).file; }
    // Build reads "enabled" straight from the entry, so the reader must not report it as unknown.
    bool KnownElsewhere(const std::string& key) const override { return key == "enabled"; }

private:
    Origin OriginOf(const char* name) const {
        if (TopLevel()) {
            auto it = entry_.fieldOrigin.find(name);
            if (it != entry_.fieldOrigin.end()) return it->second;
        }
        return entry_.origin;
    }

    const CompEntry& entry_;
    std::vector<PendingRef>& refs_;
};

// A single number fills all three axes, and two numbers take z from fill: [2, 3] with fill 1 gives
// (2, 3, 1). out is written only on success.
bool ReadVec(const Json& j, glm::vec3& out, float fill) {
    // Finite as floats: a position of 1e308 is no place.
    auto finite = [](const Json& e) {
        return e.is_number() && std::isfinite(e.get<double>()) &&
               std::abs(e.get<double>()) <= std::numeric_limits<float>::max();
    };
    if (j.is_number()) {
        if (!finite(j)) return false;
        out = glm::vec3(j.get<float>());
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& e : j)
        if (!finite(e)) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : fill};
    return true;
}

}  // namespace

// Build fills scopeRoots and refs as it goes down the tree; ResolveRefs uses both and must come
// after the outermost Build has returned.
class TemplateBuilder {
public:
    // Indexed by scope number; null where a scope has no object, such as one whose template failed
    // to resolve.
    std::vector<SceneObject*> scopeRoots;
    std::vector<PendingRef> refs;

    // Creates the object, its components and then its children, so a parent exists before what
    // hangs below it. The outermost call passes a null root, which makes its own object the root
    // for the whole recursion. Bad values are logged and skipped, and the rest is still built.
    SceneObject* Build(const Node& n, Scene& scene, SceneObject* parent, const std::string& rootName,
                       SceneObject* root) {
        SceneObject* o = scene.CreateObject(n.name, parent);
        if (!root) root = o;
        const std::string path = o == root ? rootName : rootName + "/" + o->PathFrom(root);
        for (int scope : n.scopeRoots) SetScope(scope, o);
        if (o == root) SetScope(0, o);
        if (n.tag) o->SetTag(*n.tag);
        if (n.layer) {
            if (n.layer->is_number_integer())
                o->SetLayer(n.layer->get<int>());
            else if (n.layer->is_string() && Layers::NameToLayer(n.layer->get<std::string>()) >= 0)
                o->SetLayer(Layers::NameToLayer(n.layer->get<std::string>()));
            else
                Log::Error("{}: {}: unknown layer {}", n.origin.file, path, n.layer->dump());
        }
        Transform* t = o->GetTransform();
        glm::vec3 v;
        if (n.position) {
            // ReadVec would turn a lone 5 into (5, 5, 5), which is refused as a position.
            if (ReadVec(*n.position, v, 0) && !n.position->is_number())
                t->SetLocalPosition(v);
            else
                Log::Error("{}: {}: \"position\" must be [x, y] or [x, y, z]", n.origin.file, path);
        }
        if (n.rotation) {
            // A lone number fills all axes, and only z is used: 90 becomes (0, 0, 90).
            if (n.rotation->is_number() && ReadVec(*n.rotation, v, 0))
                t->SetLocalEulerAngles({0, 0, v.z});
            else if (ReadVec(*n.rotation, v, 0))
                t->SetLocalEulerAngles(v);
            else
                Log::Error("{}: {}: \"rotation\" must be degrees about z or [x, y, z]", n.origin.file, path);
        }
        if (n.scale) {
            // A missing z is filled with 1, so a flat scale such as [2, 3] does not squash the
            // object to nothing in depth.
            if (ReadVec(*n.scale, v, 1))
                t->SetLocalScale(v);
            else
                Log::Error("{}: {}: \"scale\" must be a number or [x, y(, z)]", n.origin.file, path);
        }
        // Inactive while building so nothing awakes before the whole instance exists.
        if (o == root)
            o->activeSelf_ = false;
        else
            o->activeSelf_ = n.active;

        for (const auto& e : n.comps) {
            auto c = ComponentRegistry::Create(e.type);
            if (!c) {
                Log::Error("{}: {}: unknown component \"{}\"", e.origin.file, path, e.type);
                continue;
            }
            Component* comp = o->AddComponent(std::move(c));
            if (auto it = e.fields.find("enabled"); it != e.fields.end()) {
                if (it->is_boolean())
                    comp->enabled_ = it->get<bool>();
                else
                    Log::Error("{}: {}: {}.enabled: expected true or false", e.origin.file, path, e.type);
            }
            TemplateFieldReader reader(e, path, refs);
            // The description pulls each field through the reader, and reference fields add
            // themselves to refs. Unknown keys can be told only once it is done.
            comp->Describe(reader);
            reader.ReportUnknown();
        }
        for (const auto& ch : n.children) Build(ch, scene, o, rootName, root);
        return o;
    }

    // The vector grows as needed because a node's inner scope, with the higher number, is set
    // first. A scope keeps the first object set for it.
    void SetScope(int scope, SceneObject* o) {
        if (scope >= static_cast<int>(scopeRoots.size())) scopeRoots.resize(static_cast<size_t>(scope) + 1, nullptr);
        if (!scopeRoots[static_cast<size_t>(scope)]) scopeRoots[static_cast<size_t>(scope)] = o;
    }

    // Looks up each queued path from the root of the template that wrote it. A path or component
    // that is not found is logged and its field left as it was; the others are still resolved.
    void ResolveRefs() {
        for (auto& r : refs) {
            SceneObject* base = r.origin.scope < static_cast<int>(scopeRoots.size())
                                    ? scopeRoots[static_cast<size_t>(r.origin.scope)]
                                    : nullptr;
            SceneObject* target = base ? base->Find(r.path) : nullptr;
            if (!target) {
                Log::Error("{}: {}: reference '{}' not found", r.origin.file, r.where, r.path);
                continue;
            }
            // Asks the field's resolver for the type it wants; a null object means the target was
            // found but lacks that component.
            const ResolvedRef obj = r.resolve(target);
            if (!obj.object) {
                Log::Error("{}: {}: '{}' has no component of the referenced type", r.origin.file, r.where, r.path);
                continue;
            }
            r.assign(obj);
        }
    }
};

// Builds the template under parent in the current scene. Null when there is no scene or the root
// cannot be resolved; smaller faults are logged and still give an instance.
SceneObject* Instantiate(const Template& t, SceneObject* parent) {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("{}: no scene to instantiate into", t.Name());
        return nullptr;
    }
    Resolver resolver;
    auto node = resolver.Resolve(t.Root(), Origin{t.Name(), 0}, 0);
    if (!node) return nullptr;
    TemplateBuilder builder;
    SceneObject* root = builder.Build(*node, *scene, parent, node->name, nullptr);
    // Done before the root is activated, so references are already filled in when components
    // awake.
    builder.ResolveRefs();
    // Build kept the root inactive whatever the template said; its own "active" value takes effect
    // only here.
    root->SetActive(node->active);
    return root;
}

// Null when no Resources exists or the template does not load.
SceneObject* Instantiate(std::string_view templatePath, SceneObject* parent) {
    auto* res = Resources::Current();
    auto t = res ? res->Load<Template>(templatePath) : nullptr;
    return t ? Instantiate(*t, parent) : nullptr;
}

}  // namespace eng
