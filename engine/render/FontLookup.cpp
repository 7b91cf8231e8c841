/*
 * Asks fontconfig for the file of a named family and accepts the answer only if it belongs to that
 * family. fontconfig offers its nearest match for a family it lacks, so Match compares names, and
 * for bold the weight, before it takes the path. Find keeps each answer under a lock, empty ones
 * included, so a pattern is matched once.
 */
#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/log/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define RH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RH_LEAK_CHECKED 1
#endif
#endif
#ifdef RH_LEAK_CHECKED
// fontconfig loses a few hundred bytes once, while it parses its configuration
// files at start-up; that is its own, and must not hide leaks of ours.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace eng {

namespace {

// std::tolower is undefined for negative values, hence the unsigned char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A face can carry several family names, so each is tried. The family passed in must already be
// lowercase.
bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(name)) == family) return true;
    return false;
}

std::string Match(const std::string& pattern, bool bold) {
    static const bool ready = [] {
        if (FcInit()) return true;
        Log::Warning("Fonts: fontconfig could not start; the packaged font files are used");
        return false;
    }();
    if (!ready) return {};
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!want) return {};
    // Both substitutions have to be applied before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (!font) return {};
    std::string file;
    FcChar8* path = nullptr;
    FcBool synthetic = FcFalse;
    int weight = 0;
    // "Quicksand:bold" becomes "quicksand"; without a colon the whole pattern is kept.
    const std::string family = Lower(pattern.substr(0, pattern.find(':')));
    const bool drawnBold = FcPatternGetBool(font, FC_EMBOLDEN, 0, &synthetic) != FcResultMatch || !synthetic;
    const bool weightOk = !bold || (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                                    weight >= FC_WEIGHT_DEMIBOLD && drawnBold);
    if (HasFamily(font, family) && weightOk && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    // The path points into this pattern, so it was copied to file first.
    FcPatternDestroy(font);
    return file;
}

}  // namespace

std::string FontLookup::Find(const std::string& pattern, bool bold) {
    static std::mutex lock;
    static std::map<std::pair<std::string, bool>, std::string> found;
    std::lock_guard<std::mutex> hold(lock);
    auto key = std::make_pair(pattern, bold);
    if (auto it = found.find(key); it != found.end()) return it->second;
    return found[key] = Match(pattern, bold);
}

bool FontLookup::IsFamilyName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return true;
    // "Title.TTF" ends in a font extension and is a file; "Sans 2.0" is still a family.
    const std::string ext = Lower(name.substr(dot));
    return ext != ".ttf" && ext != ".otf" && ext != ".ttc";
}

}  // namespace eng
