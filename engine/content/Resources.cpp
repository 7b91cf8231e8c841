#include "engine/content/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/FileIO.h"
#include "engine/log/Log.h"

namespace eng {
namespace {
Resources* g_current = nullptr;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {
    g_current = this;
}

Resources::~Resources() {
    if (g_current == this) g_current = nullptr;
}

Resources* Resources::Current() {
    return g_current;
}

bool Resources::IsSafePath(std::string_view path, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("is empty");
    if (path.front() == '/' || path.front() == '\\') return fail("is absolute");
    if (path.find('\0') != std::string_view::npos) return fail("holds a NUL byte");
    if (path.find('\\') != std::string_view::npos) return fail("holds a backslash");
    // Any ".." segment is refused, even one that would come back inside.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return fail("leaves the content folder");
        start = end + 1;
    }
    return true;
}

namespace {
/// Whether a file found at root / rel leads out of root through a link. Only the steps below
/// the root are looked at, one lstat each: a plain step stays inside, and only where a link
/// is met are both followed to the end (the root may itself be a link, as a build tree's is).
bool LeadsOut(const std::filesystem::path& root, const std::filesystem::path& rel) {
    std::filesystem::path at = root;
    for (const auto& step : rel) {
        at /= step;
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(at, ec);
        if (ec) return true;
        if (!std::filesystem::is_symlink(status)) continue;
        const auto real = std::filesystem::weakly_canonical(root / rel, ec);
        const auto base = std::filesystem::weakly_canonical(root, ec);
        const auto inside = real.lexically_relative(base);
        return inside.empty() || *inside.begin() == "..";
    }
    return false;
}
}  // namespace

void Resources::LoadFailed(const std::string& path, const char* what) {
    Log::Error("Resources: {} could not be loaded: {}", path, what);
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions, bool quiet) const {
    return ResolveIn(root_, path, extensions, quiet);
}

std::optional<std::filesystem::path> Resources::ResolveIn(const std::filesystem::path& root_, std::string_view path,
                                                          const std::vector<std::string>& extensions, bool quiet) {
    std::string why;
    if (!IsSafePath(path, &why)) {
        Log::Error("Resources: refused path '{}': it {}", path, why);
        return std::nullopt;
    }
    for (const auto& ext : extensions) {
        const std::filesystem::path rel = std::string(path) + ext;
        std::filesystem::path file = root_ / rel;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A link inside the content folder must not lead out of it.
        if (LeadsOut(root_, rel)) {
            Log::Error("Resources: refused path '{}': it leads out of the content folder", path);
            return std::nullopt;
        }
        return file;
    }
    if (!quiet) {
        std::string tried;
        for (const auto& ext : extensions) tried += (tried.empty() ? "" : ", ") + ext;
        Log::Error("Resources: '{}' not found (tried {})", path, tried);
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view pathWithExtension) const {
    return ReadTextIn(root_, pathWithExtension);
}

std::optional<std::string> Resources::ReadTextIn(const std::filesystem::path& root,
                                                 std::string_view pathWithExtension) {
    // The same checks as every resource: settings files must not lead out of the content either.
    const auto file = ResolveIn(root, pathWithExtension, {""}, true);
    if (!file) return std::nullopt;
    std::string why;
    auto text = ReadSmallFile(*file, MAX_TEXT_BYTES, &why);
    if (!text) Log::Error("Resources: {} refused: {}", std::string(pathWithExtension), why);
    return text;
}

std::vector<std::string> Resources::List(std::string_view folder, const std::vector<std::string>& extensions) const {
    std::vector<std::string> out;
    std::string why;
    if (!IsSafePath(folder, &why)) {
        Log::Error("Resources: refused folder '{}': it {}", folder, why);
        return out;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / std::string(folder), ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string ext = entry.path().extension().string();
        for (const auto& e : extensions)
            if (ext == e) {
                out.push_back(std::string(folder) + "/" + entry.path().stem().string());
                break;
            }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

size_t Resources::UnloadUnusedAssets() {
    size_t dropped = 0;
    refused_.clear();
    // A dropped template may free others it held; repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

}  // namespace eng
