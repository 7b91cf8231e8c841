#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/Resource.h"

namespace eng {

/// Loads content by path relative to the content root, without extension
/// ("Prefab/Stage/Mode_1/Group_1/Stage_1"). A resource type T provides
///   static std::vector<std::string> Extensions();
///   static std::shared_ptr<T> LoadFile(const std::filesystem::path& file, Resources& from);
/// Loaded resources are cached; UnloadUnusedAssets drops what nothing holds.
class Resources {
public:
    explicit Resources(std::filesystem::path root);
    ~Resources();

    static Resources* Current();

    const std::filesystem::path& Root() const { return root_; }

    /// The file for a resource path and one of the extensions, or nothing
    /// (a path that leaves the content root is refused with a log line).
    std::optional<std::filesystem::path> Resolve(std::string_view path, const std::vector<std::string>& extensions,
                                                 bool quiet = false) const;
    /// Logs a load that stopped on an exception.
    static void LoadFailed(const std::string& path, const char* what);
    /// Whether the path is safe, with the reason when it is not.
    static bool IsSafePath(std::string_view path, std::string* why = nullptr);

    template <class T>
    std::shared_ptr<T> Load(std::string_view path, bool quiet = false) {
        const std::string key(path);
        // A file its loader refused is said once, not again on every frame that asks for it.
        if (refused_.count({std::type_index(typeid(T)), key})) return nullptr;
        auto& slot = cache_[{std::type_index(typeid(T)), key}];
        if (slot) return std::static_pointer_cast<T>(slot);
        auto file = Resolve(path, T::Extensions(), quiet);
        if (!file) {
            cache_.erase({std::type_index(typeid(T)), key});
            return nullptr;
        }
        std::shared_ptr<T> res;
        // A loader that trips over its content must not take the game with it.
        try {
            res = T::LoadFile(*file, *this);
        } catch (const std::exception& e) {
            LoadFailed(key, e.what());
        }
        if (!res) {
            cache_.erase({std::type_index(typeid(T)), key});
            refused_.insert({std::type_index(typeid(T)), key});
            return nullptr;
        }
        static_cast<Resource&>(*res).resourcePath_ = key;
        slot = res;
        return res;
    }

    template <class T>
    bool Exists(std::string_view path) const {
        return Resolve(path, T::Extensions(), true).has_value();
    }

    /// Every resource of type T directly in a folder, in name order.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& path : List(folder, T::Extensions()))
            if (auto r = Load<T>(path)) out.push_back(std::move(r));
        return out;
    }
    /// Resource paths (without extension) of the files directly in a folder
    /// that have one of the extensions, in name order.
    std::vector<std::string> List(std::string_view folder, const std::vector<std::string>& extensions) const;

    /// Reads a whole file of the content by resource path with extension.
    std::optional<std::string> ReadText(std::string_view pathWithExtension) const;
    /// The same under another content root (for readers that come before the resources).
    static std::optional<std::string> ReadTextIn(const std::filesystem::path& root, std::string_view pathWithExtension);
    static std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& root, std::string_view path,
                                                          const std::vector<std::string>& extensions, bool quiet);
    /// No settings or template file of the content is larger.
    static constexpr std::size_t MAX_TEXT_BYTES = 16 * 1024 * 1024;

    /// Drops cached resources that nothing else holds; returns how many.
    size_t UnloadUnusedAssets();
    size_t CachedCount() const { return cache_.size(); }

private:
    std::filesystem::path root_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> cache_;
    /// Files whose loader refused them, until the next unload frees room to try again.
    std::set<std::pair<std::type_index, std::string>> refused_;
};

}  // namespace eng
