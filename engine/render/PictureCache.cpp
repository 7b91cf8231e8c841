#include "engine/render/PictureCache.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

namespace {

constexpr char kMagic[8] = {'R', 'H', 'P', 'I', 'C', 'T', '2', '\n'};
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
    std::unordered_map<PictureCache::Key, std::shared_ptr<const Bitmap>, KeyHash> pictures;
    /// Pictures this process has had once: a copy is kept only when one is asked for again (a
    /// game loads each picture once, tests and the checker start the game many times).
    std::unordered_set<PictureCache::Key, KeyHash> seen;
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

/// True the first time a key comes by in this process.
bool FirstSight(const PictureCache::Key& key) {
    Memory& m = InProcess();
    std::lock_guard lock(m.mutex);
    return m.seen.insert(key).second;
}

void Remember(const PictureCache::Key& key, std::shared_ptr<const Bitmap> picture) {
    Memory& m = InProcess();
    std::lock_guard lock(m.mutex);
    if (m.pictures.contains(key)) return;
    if (m.bytes + BytesOf(*picture) > kMaxProcessBytes) {
        m.pictures.clear();
        m.bytes = 0;
    }
    m.bytes += BytesOf(*picture);
    m.pictures.emplace(key, std::move(picture));
}

// Pixels as runs: a word with the top bit set and a count, then the pixel repeated; or a
// count, then that many pixels as they are. Drawn pictures are mostly clear or flat, so the
// file is a fraction of the pixels, and writing and reading it cost little.
constexpr std::uint32_t kRun = 0x80000000u;

std::vector<std::uint32_t> Encode(const Bitmap& picture) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(picture.Data());
    const size_t n = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
    std::vector<std::uint32_t> out;
    out.reserve(n / 8 + 16);
    size_t literalAt = 0, literal = 0;  // where the open literal's count word is, and its length
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && px[i + run] == px[i]) ++run;
        if (run >= 3) {
            literal = 0;
            out.push_back(kRun | static_cast<std::uint32_t>(run));
            out.push_back(px[i]);
            i += run;
            continue;
        }
        if (literal == 0) {
            literalAt = out.size();
            out.push_back(0);
        }
        for (size_t k = 0; k < run; ++k) out.push_back(px[i + k]);
        literal += run;
        out[literalAt] = static_cast<std::uint32_t>(literal);
        i += run;
    }
    return out;
}

// Each pixel written once, as it comes: a picture cleared first would cost a second pass.
bool Decode(const std::vector<std::uint32_t>& words, size_t n, std::vector<Color32>& px) {
    px.reserve(n);
    for (size_t w = 0; w < words.size();) {
        const std::uint32_t head = words[w++];
        const size_t count = head & ~kRun;
        if (count == 0 || count > n - px.size()) return false;
        if (head & kRun) {
            if (w >= words.size()) return false;
            px.insert(px.end(), count, std::bit_cast<Color32>(words[w++]));
        } else {
            if (count > words.size() - w) return false;
            const size_t at = px.size();
            px.resize(at + count);
            std::memcpy(static_cast<void*>(px.data() + at), words.data() + w, count * sizeof(Color32));
            w += count;
        }
    }
    return px.size() == n;
}

/// The file's head and its length when both fit the key; the pixels are not read.
std::optional<FileHead> ReadHead(std::ifstream& in, const std::filesystem::path& file, const PictureCache::Key& key,
                                 std::uintmax_t& size) {
    FileHead head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return std::nullopt;
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.a != key.a || head.b != key.b) return std::nullopt;
    if (head.width == 0 || head.height == 0 || head.width > kMaxSide || head.height > kMaxSide) return std::nullopt;
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    if (ec || size < sizeof head || (size - sizeof head) % 4 != 0 ||
        size - sizeof head > 2 * 4 * static_cast<std::uintmax_t>(head.width) * head.height + 8)
        return std::nullopt;
    return head;
}

std::optional<Bitmap> ReadFile(const std::filesystem::path& file, const PictureCache::Key& key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::uintmax_t size = 0;
    const auto head = ReadHead(in, file, key, size);
    if (!head) return std::nullopt;
    std::vector<std::uint32_t> words((size - sizeof *head) / 4);
    if (!in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(words.size() * 4)))
        return std::nullopt;
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than it says
    if (Hash(words.data(), words.size() * 4, 0x52485049ull) != head->check) return std::nullopt;
    std::vector<Color32> px;
    if (!Decode(words, static_cast<size_t>(head->width) * head->height, px)) return std::nullopt;
    return Bitmap(static_cast<int>(head->width), static_cast<int>(head->height), std::move(px));
}

void WriteFile(const std::filesystem::path& folder, const PictureCache::Key& key, const Bitmap& picture) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / FileName(key);
    // Written beside it and renamed over it, so a reader never sees half a file.
    const auto part = folder / (FileName(key) + ".part" + std::to_string(getpid()));
    const std::vector<std::uint32_t> words = Encode(picture);
    FileHead head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.a = key.a;
    head.b = key.b;
    head.width = static_cast<std::uint32_t>(picture.Width());
    head.height = static_cast<std::uint32_t>(picture.Height());
    head.check = Hash(words.data(), words.size() * 4, 0x52485049ull);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return;  // a full or read-only cache only costs drawing again next time
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

/// Writes kept pictures on a thread of its own, so a start that draws them is not held up by
/// the disk; the process waits for it at exit. A forked child (the stage checker's plays)
/// writes nothing: the thread did not come with it.
class Writer {
public:
    ~Writer() {
        if (getpid() != owner_) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    void Push(std::filesystem::path folder, const PictureCache::Key& key, std::shared_ptr<const Bitmap> picture) {
        if (getpid() != owner_) return;
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({std::move(folder), key, std::move(picture)});
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }
    void Drain() {
        if (getpid() != owner_) return;
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    struct Job {
        std::filesystem::path folder;
        PictureCache::Key key;
        std::shared_ptr<const Bitmap> picture;
    };
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            WriteFile(job.folder, job.key, *job.picture);
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }
    const pid_t owner_ = getpid();
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool stop_ = false, busy_ = false;
    std::thread thread_;
};

Writer& DiskWriter() {
    static Writer w;
    return w;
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
        if (auto it = m.pictures.find(key); it != m.pictures.end()) return *it->second;
    }
    const auto folder = Folder();
    if (folder.empty()) return std::nullopt;
    auto picture = ReadFile(folder / FileName(key), key);
    if (picture && !FirstSight(key)) Remember(key, std::make_shared<const Bitmap>(*picture));
    return picture;
}

std::optional<std::pair<int, int>> PictureCache::SizeOf(const Key& key) {
    {
        Memory& m = InProcess();
        std::lock_guard lock(m.mutex);
        if (auto it = m.pictures.find(key); it != m.pictures.end())
            return std::pair{it->second->Width(), it->second->Height()};
    }
    const auto folder = Folder();
    if (folder.empty()) return std::nullopt;
    const auto file = folder / FileName(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::uintmax_t size = 0;
    const auto head = ReadHead(in, file, key, size);
    if (!head) return std::nullopt;
    return std::pair{static_cast<int>(head->width), static_cast<int>(head->height)};
}

void PictureCache::Store(const Key& key, const Bitmap& picture) {
    if (picture.Empty()) return;
    auto folder = Folder();
    const bool again = !FirstSight(key);
    if (!again && folder.empty()) return;
    auto kept = std::make_shared<const Bitmap>(picture);
    if (again) Remember(key, kept);
    if (!folder.empty()) DiskWriter().Push(std::move(folder), key, std::move(kept));
}

void PictureCache::FinishWriting() {
    DiskWriter().Drain();
}

void PictureCache::ForgetInProcess() {
    Memory& m = InProcess();
    std::lock_guard lock(m.mutex);
    m.pictures.clear();
    m.seen.clear();
    m.bytes = 0;
}

}  // namespace eng
