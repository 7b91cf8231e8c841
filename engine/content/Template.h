#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"

namespace eng {

class SceneObject;
class Scene;

/// A JSON template of scene objects ("Prefab/..."). The format:
///   { "name": "Enemy", "tag": "Enemy", "layer": 8 | "Enemy", "active": true,
///     "position": [x, y(, z)], "rotation": z | [x, y, z], "scale": s | [x, y(, z)],
///     "components": [ { "type": "Enemy", "enabled": true, "<field>": value, ... } ],
///     "children": [ <node>, ... ] }
/// A node with "template": "Prefab/..." is that template, with the node's own
/// values on top: its components merge into the template's components of the
/// same type ("index": n picks the nth), new ones are added, its children are
/// appended, and "overrides": { "Child/Path": <node values> } reach inside.
/// Reference fields name an object by path from the root of the template that
/// writes them ("" or "." is the root itself).
class Template : public Resource {
public:
    ~Template() override;
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<Template> LoadFile(const std::filesystem::path& file, Resources& from);
    /// A template made in code (tests, tools).
    static std::shared_ptr<Template> FromText(std::string_view json, std::string name = "<text>");

    const nlohmann::ordered_json& Root() const;
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<nlohmann::ordered_json> root_;
    std::string name_;
};

/// Builds the template's objects in the current scene under parent. Objects
/// awake (and routines may start) only once the whole instance is built and
/// its references are set. Bad content is logged and skipped; the rest loads.
SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
SceneObject* Instantiate(std::string_view templatePath, SceneObject* parent = nullptr);

}  // namespace eng
