#include "engine/render/PictureCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

namespace eng {

namespace {

constexpr char kMagic[8] = {'R', 'H', 'P', 'I', 'C', 'T', '1', '\n'};
constexpr int kMaxSide = 4096;
// Enough for every picture the game has, several times; beyond it the process starts over.
constexpr size_t kMaxProcessBytes = 256u << 20;

struct FileHead {
    char magic[8];
    std::uint64_t a, b;
    std::uint32_t width, height;
    std::uint64_t check;
};

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

/// A fast 64-bit hash in four independent lanes (a picture is megabytes); not for secrets.
std::uint64_t Hash(const void* data, size_t n, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    std::uint64_t lane[4] = {seed, seed ^ 0x6a09e667f3bcc908ull, seed ^ 0xbb67ae8584caa73bull,
                             seed ^ 0x3c6ef372fe94f82bull};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * kPrime;
            lane[k] ^= lane[k] >> 29;
        }
    std::uint64_t tail = 0;
    for (; i < n; ++i) tail = (tail << 8 | p[i]) * kPrime + p[i];
    std::uint64_t h = Mix(n ^ seed);
    for (auto l : lane) h = Mix(h ^ Mix(l));
    return Mix(h ^ tail);
}

struct KeyHash {
    size_t operator()(const PictureCache::Key& k) const { return static_cast<size_t>(k.a ^ (k.b << 1)); }
};

struct Memory {
    std::mutex mutex;
    std::unordered_map<PictureCache::Key, Bitmap, KeyHash> pictures;
    size_t bytes = 0;
};

Memory& InProcess() {
    static Memory m;
    return m;
}

std::string FileName(const PictureCache::Key& k) {
    char name[48];
    std::snprintf(name, sizeof name, "%016llx%016llx.pic", static_cast<unsigned long long>(k.a),
                  static_cast<unsigned long long>(k.b));
    return name;
}

size_t BytesOf(const Bitmap& b) {
    return static_cast<size_t>(b.Width()) * static_cast<size_t>(b.Height()) * sizeof(Color32);
}

std::uint64_t CheckOf(const Bitmap& b) {
    return Hash(b.Data(), BytesOf(b), 0x52485049ull);
}

void Remember(const PictureCache::Key& key, const Bitmap& picture) {
    Memory& m = InProcess();
    std::lock_guard lock(m.mutex);
    if (m.pictures.contains(key)) return;
    if (m.bytes + BytesOf(picture) > kMaxProcessBytes) {
        m.pictures.clear();
        m.bytes = 0;
    }
    m.pictures.emplace(key, picture);
    m.bytes += BytesOf(picture);
}

std::optional<Bitmap> ReadFile(const std::filesystem::path& file, const PictureCache::Key& key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    FileHead head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return std::nullopt;
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.a != key.a || head.b != key.b) return std::nullopt;
    if (head.width == 0 || head.height == 0 || head.width > kMaxSide || head.height > kMaxSide) return std::nullopt;
    Bitmap picture(static_cast<int>(head.width), static_cast<int>(head.height));
    if (!in.read(reinterpret_cast<char*>(picture.Data()), static_cast<std::streamsize>(BytesOf(picture))))
        return std::nullopt;
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than it says
    if (CheckOf(picture) != head.check) return std::nullopt;
    return picture;
}

void WriteFile(const std::filesystem::path& folder, const PictureCache::Key& key, const Bitmap& picture) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / FileName(key);
    // Written beside it and renamed over it, so a reader never sees half a file.
    const auto part = folder / (FileName(key) + ".part" + std::to_string(getpid()));
    FileHead head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.a = key.a;
    head.b = key.b;
    head.width = static_cast<std::uint32_t>(picture.Width());
    head.height = static_cast<std::uint32_t>(picture.Height());
    head.check = CheckOf(picture);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(picture.Data()), static_cast<std::streamsize>(BytesOf(picture)));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return;  // a full or read-only cache only costs drawing again next time
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace

PictureCache::Key PictureCache::KeyOf(std::string_view source, std::uint32_t version) {
    return {Hash(source.data(), source.size(), 0x1000u + version),
            Hash(source.data(), source.size(), ~std::uint64_t{version})};
}

std::filesystem::path PictureCache::Folder() {
    if (const char* own = std::getenv("RH_PICTURE_CACHE")) {
        const std::string_view v(own);
        if (v.empty() || v == "off") return {};
        return std::filesystem::path(v);
    }
    // The base directory spec asks for relative paths to be ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "rubberhook" / "pictures";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "rubberhook" / "pictures";
    return {};
}

std::optional<Bitmap> PictureCache::Find(const Key& key) {
    {
        Memory& m = InProcess();
        std::lock_guard lock(m.mutex);
        if (auto it = m.pictures.find(key); it != m.pictures.end()) return it->second;
    }
    const auto folder = Folder();
    if (folder.empty()) return std::nullopt;
    auto picture = ReadFile(folder / FileName(key), key);
    if (picture) Remember(key, *picture);
    return picture;
}

void PictureCache::Store(const Key& key, const Bitmap& picture) {
    if (picture.Empty()) return;
    Remember(key, picture);
    if (const auto folder = Folder(); !folder.empty()) WriteFile(folder, key, picture);
}

void PictureCache::ForgetInProcess() {
    Memory& m = InProcess();
    std::lock_guard lock(m.mutex);
    m.pictures.clear();
    m.bytes = 0;
}

}  // namespace eng
