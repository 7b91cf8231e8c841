/*
 * Records a frame as a list of drawing commands, finds where two such lists differ, and draws a
 * list into a picture on one or more threads. A DrawList is reset to the picture's size and then
 * filled, each triangle or blit command keeping the clip in force at that moment and a box of the
 * pixels it may touch. Differences compares two lists and marks those boxes in a DirtyArea, which
 * merges its tiles into rectangles to redraw. DrawBands splits the picture into bands of rows and
 * replays the same list in each. Commands hold plain pointers to pictures, which must therefore
 * live until the list is drawn.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/render/SoftRaster.h"

namespace eng {

void DirtyArea::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so a partial tile at the edge counts: 100 pixels make 7 tiles, the last one 4
    // pixels wide.
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
    count_ = 0;
}

void DirtyArea::Add(const PixelRect& r) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
    if (x0 >= x1 || y0 >= y1) return;
    // The far edge is exclusive, hence the minus one: rows 16 to 32 touch only tile row 1, not row
    // 2.
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty) {
        uint8_t* row = &tiles_[static_cast<size_t>(ty) * static_cast<size_t>(cols_)];
        for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
            // Counts a tile only when it is first marked, so overlapping boxes do not inflate
            // Share.
            count_ += row[tx] == 0;
            row[tx] = 1;
        }
    }
}

void DirtyArea::AddAll() {
    std::fill(tiles_.begin(), tiles_.end(), uint8_t{1});
    count_ = static_cast<int>(tiles_.size());
}

double DirtyArea::Share() const {
    return tiles_.empty() ? 0.0 : static_cast<double>(count_) / static_cast<double>(tiles_.size());
}

// Sweeps the tile rows downward with a set of open boxes. A run with the same columns as an open
// box extends it, and a box that no run matched is closed. Columns 2 to 4 marked in tile rows 1
// and 2 come out as one box at (32, 16), 48 wide and 32 high.
std::vector<PixelRect> DirtyArea::Boxes() const {
    std::vector<PixelRect> out;
    if (count_ == 0) return out;
    struct Open {
        int a, b, top;  ///< tile columns [a, b), from tile row top
        bool seen;
    };
    std::vector<Open> open;
    auto close = [&](const Open& o, int bottom) {
        const int x = o.a * kTile, y = o.top * kTile;
        out.push_back({x, y, std::min(width_, o.b * kTile) - x, std::min(height_, bottom * kTile) - y});
    };
    // Goes one step past the last row, where no run is found, so boxes still open at the bottom
    // are closed too.
    for (int ty = 0; ty <= rows_; ++ty) {
        for (auto& o : open) o.seen = false;
        std::vector<Open> fresh;
        if (ty < rows_) {
            const uint8_t* row = &tiles_[static_cast<size_t>(ty) * static_cast<size_t>(cols_)];
            for (int tx = 0; tx < cols_;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                const int a = tx;
                while (tx < cols_ && row[tx]) ++tx;
                // Both ends must match. A wider or narrower run starts a new box, so a box never
                // covers an unmarked tile.
                auto it = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.a == a && o.b == tx; });
                if (it != open.end())
                    it->seen = true;
                else
                    fresh.push_back({a, tx, ty, true});
            }
        }
        for (auto it = open.begin(); it != open.end();) {
            if (it->seen) {
                ++it;
                continue;
            }
            close(*it, ty);
            it = open.erase(it);
        }
        open.insert(open.end(), fresh.begin(), fresh.end());
    }
    return out;
}

void DrawList::Reset(int width, int height) {
    // Clearing keeps the vectors' memory, so a list reused each frame soon stops allocating.
    commands_.clear();
    vertices_.clear();
    width_ = width;
    height_ = height;
    clipped_ = false;
}

void DrawList::SetClip(const PixelRect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

DrawList::Box DrawList::ClipBox() const {
    const Box b{0, 0, width_, height_};
    return clipped_ ? Within(b, clip_) : b;
}

void DrawList::Clear(Color32 c, const PixelRect* area) {
    Command cmd;
    cmd.kind = Kind::Clear;
    cmd.color = c;
    // A clear ignores the clip.
    cmd.bounds = {0, 0, width_, height_};
    if (area) {
        cmd.hasArea = true;
        cmd.area = *area;
        // An area outside the picture gives bounds with x1 <= x0 or y1 <= y0; Draw skips such a
        // command and DirtyArea::Add ignores its box.
        cmd.bounds = {std::max(0, area->x), std::max(0, area->y), std::min(width_, area->x + area->w),
                      std::min(height_, area->y + area->h)};
    }
    commands_.push_back(cmd);
}

void DrawList::Triangles(const Vertex2D* v, int count, const Bitmap* pixels, uint64_t serial, uint64_t version,
                         bool smooth) {
    if (count < 3) return;
    Command cmd;
    cmd.kind = Kind::Triangles;
    cmd.smooth = smooth;
    cmd.clipped = clipped_;
    cmd.clip = clip_;
    // An index rather than a pointer, because vertices_ may move in memory as later commands are
    // added.
    cmd.first = static_cast<uint32_t>(vertices_.size());
    cmd.count = static_cast<uint32_t>(count);
    cmd.pixels = pixels;
    cmd.serial = serial;
    cmd.version = version;
    vertices_.insert(vertices_.end(), v, v + count);
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    const Box clip = ClipBox();
    cmd.bounds = clip;
    // A pixel a side more than the corners reach; anything not a plain number may reach anywhere.
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) {
        constexpr float kFar = 1e8f;
        // Corners from x 10.3 to 20.2 give x0 = 9 and x1 = 23, so the last column counted is 22.
        cmd.bounds.x0 = std::max(clip.x0, static_cast<int>(std::floor(std::max(x0, -kFar))) - 1);
        cmd.bounds.y0 = std::max(clip.y0, static_cast<int>(std::floor(std::max(y0, -kFar))) - 1);
        cmd.bounds.x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::min(x1, kFar))) + 2);
        cmd.bounds.y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::min(y1, kFar))) + 2);
    }
    commands_.push_back(cmd);
}

void DrawList::Blit(const Bitmap& pixels, uint64_t serial, uint64_t version, int x, int y, Color32 tint) {
    Command cmd;
    cmd.kind = Kind::Blit;
    cmd.color = tint;
    cmd.clipped = clipped_;
    cmd.clip = clip_;
    cmd.hasArea = true;
    cmd.area = {x, y, pixels.Width(), pixels.Height()};
    cmd.pixels = &pixels;
    cmd.serial = serial;
    cmd.version = version;
    const Box clip = ClipBox();
    cmd.bounds = {std::max(clip.x0, x), std::max(clip.y0, y), std::min(clip.x1, x + pixels.Width()),
                  std::min(clip.y1, y + pixels.Height())};
    commands_.push_back(cmd);
}

// Looks only at the first command, since whatever follows draws over it. An area larger than the
// picture counts as whole; an empty list does not.
bool DrawList::Whole() const {
    if (commands_.empty() || commands_.front().kind != Kind::Clear) return false;
    const Command& c = commands_.front();
    return !c.hasArea ||
           (c.area.x <= 0 && c.area.y <= 0 && c.area.x + c.area.w >= width_ && c.area.y + c.area.h >= height_);
}

// Compares addresses. Untextured commands hold null, so asking about null would match them.
bool DrawList::Uses(const Bitmap* pixels) const {
    return std::any_of(commands_.begin(), commands_.end(), [&](const Command& c) { return c.pixels == pixels; });
}

void DrawList::Draw(SoftRaster& raster, const PixelRect* box) const {
    // The scissor limits this whole replay to the box, while the clip below belongs to each
    // command.
    raster.SetScissor(box);
    for (const Command& c : commands_) {
        if (c.bounds.x0 >= c.bounds.x1 || c.bounds.y0 >= c.bounds.y1) continue;
        if (box && (c.bounds.x1 <= box->x || c.bounds.x0 >= box->x + box->w || c.bounds.y1 <= box->y ||
                    c.bounds.y0 >= box->y + box->h))
            continue;
        // Set for every command, so a clip never carries over to the next one.
        raster.SetClip(c.clipped ? &c.clip : nullptr);
        switch (c.kind) {
            case Kind::Clear:
                raster.Clear(c.color, c.hasArea ? &c.area : nullptr);
                break;
            case Kind::Triangles:
                raster.Triangles(&vertices_[c.first], static_cast<int>(c.count), c.pixels, c.smooth);
                break;
            case Kind::Blit:
                raster.Blit(*c.pixels, c.area.x, c.area.y, c.color);
                break;
        }
    }
    raster.SetClip(nullptr);
    raster.SetScissor(nullptr);
}

// Leaves out first, which is only a place in each list's own vertex array, and the pixels pointer,
// since serial and version name the picture.
bool DrawList::Same(const DrawList& la, const Command& a, const DrawList& lb, const Command& b) {
    auto sameRect = [](const PixelRect& p, const PixelRect& q) {
        return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    };
    if (a.kind != b.kind || a.smooth != b.smooth || a.clipped != b.clipped || a.hasArea != b.hasArea ||
        !(a.color == b.color) || a.count != b.count || a.serial != b.serial || a.version != b.version)
        return false;
    if (a.clipped && !sameRect(a.clip, b.clip)) return false;
    if (a.hasArea && !sameRect(a.area, b.area)) return false;
    // Vertices byte for byte: a value that only looks the same (-0 and 0) costs a redraw, never a stale pixel.
    return a.count == 0 || std::memcmp(&la.vertices_[a.first], &lb.vertices_[b.first], a.count * sizeof(Vertex2D)) == 0;
}

// The caller must have reset out to the picture's size, because the marks are cut to it.
void DrawList::Differences(const DrawList& a, const DrawList& b, DirtyArea& out) {
    if (a.width_ != b.width_ || a.height_ != b.height_) {
        out.AddAll();
        return;
    }
    const auto& ca = a.commands_;
    const auto& cb = b.commands_;
    auto mark = [&](const Command& c) {
        out.Add({c.bounds.x0, c.bounds.y0, c.bounds.x1 - c.bounds.x0, c.bounds.y1 - c.bounds.y0});
    };
    // The same commands at the start and at the end; in between, pair by pair where the counts
    // agree (things that moved), else all of it (something came or went).
    const size_t na = ca.size(), nb = cb.size(), n = std::min(na, nb);
    size_t head = 0;
    while (head < n && Same(a, ca[head], b, cb[head])) ++head;
    // The limit of n - head keeps a command from being matched at both ends. For lists A and A A,
    // head takes the one A, tail stays 0, and the second A is marked.
    size_t tail = 0;
    while (tail < n - head && Same(a, ca[na - 1 - tail], b, cb[nb - 1 - tail])) ++tail;
    if (na == nb) {
        for (size_t i = head; i < na - tail; ++i)
            if (!Same(a, ca[i], b, cb[i])) {
                // Marks the old place as well as the new one, because what lay beneath the old one
                // has to be drawn again.
                mark(ca[i]);
                mark(cb[i]);
            }
        return;
    }
    // With A B C against A X B C, head is 1 and tail is 2: nothing of the first list is left, and
    // only X is marked.
    for (size_t i = head; i < na - tail; ++i) mark(ca[i]);
    for (size_t i = head; i < nb - tail; ++i) mark(cb[i]);
}

int DrawBands::ThreadsFor(int width, int height) {
    int threads = 4;
    if (const char* v = std::getenv("RH_DRAW_THREADS")) {
        const std::string_view text(v);
        int n = 0;
        // A number in the variable wins over the picture's size and the core count. 0 becomes 1
        // and 99 becomes 16; text that does not start with a number is ignored.
        if (std::from_chars(text.data(), text.data() + text.size(), n).ec == std::errc()) return std::clamp(n, 1, 16);
    }
    // Smaller pictures draw quickly on one thread: handing out bands costs more than it saves.
    if (static_cast<long long>(width) * height < 1080LL * 1920LL) return 1;
#if defined(__linux__)
    // Pinned to fewer cores (a benchmark, a busy machine): as many threads as cores, no more.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) threads = std::min(threads, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown, which is taken as one core.
    threads = std::min(threads, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return std::max(1, threads);
}

DrawBands::DrawBands(int threads) {
    // Starts at 1 because band 0 belongs to the calling thread. Workers read the size of workers_
    // only after a round has begun, when the vector is complete.
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { Work(i); });
}

DrawBands::~DrawBands() {
    {
        // Set under the lock so a worker about to wait cannot miss it. The threads must be joined
        // before the members they use are destroyed.
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    start_.notify_all();
    for (auto& t : workers_) t.join();
}

namespace {
// Band i of n: rows cut evenly, on a tile's edge where they can be.
PixelRect DrawBand(const Bitmap& target, int i, int n) {
    const int rows = target.Height();
    // 100 rows in 3 bands are cut at 0, 32, 64 and 100. Neighbours work out the same shared edge,
    // so no row is skipped or drawn twice.
    auto edge = [&](int k) { return k == n ? rows : (rows * k / n) / DirtyArea::kTile * DirtyArea::kTile; };
    return {0, edge(i), target.Width(), edge(i + 1) - edge(i)};
}
}  // namespace

// Starts a round, draws the first band here and returns once every worker has finished. One call
// at a time: list_, target_ and busy_ describe a single round.
void DrawBands::Draw(const DrawList& list, Bitmap& target) {
    if (workers_.empty()) {
        SoftRaster raster(target);
        list.Draw(raster, nullptr);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        list_ = &list;
        target_ = &target;
        // Set together with the round number under one lock, so no worker can count itself off
        // before busy_ holds the full number.
        busy_ = static_cast<int>(workers_.size());
        ++round_;
    }
    start_.notify_all();
    const PixelRect first = DrawBand(target, 0, Threads());
    SoftRaster raster(target);
    list.Draw(raster, &first);
    std::unique_lock lock(mutex_);
    // The list and the picture belong to the caller, so returning earlier would leave workers
    // using them.
    done_.wait(lock, [&] { return busy_ == 0; });
    list_ = nullptr;
    target_ = nullptr;
}

// A worker's loop: wait for a round it has not drawn yet, copy the two pointers, draw its band,
// count itself off.
void DrawBands::Work(int index) {
    uint64_t seen = 0;
    for (;;) {
        const DrawList* list = nullptr;
        Bitmap* target = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing round numbers lets a worker join each round once; a plain flag would let a
            // quick worker draw the same round again.
            start_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            list = list_;
            target = target_;
        }
        // Each band has a rasteriser of its own: its scratch tables are not shared.
        const PixelRect band = DrawBand(*target, index, Threads());
        // Drawn without the lock: the bands do not overlap, so no two threads write the same row.
        SoftRaster raster(*target);
        list->Draw(raster, &band);
        {
            const std::lock_guard lock(mutex_);
            --busy_;
        }
        // Only the thread in Draw waits on done_, and it checks busy_ each time it wakes, so
        // waking one is enough.
        done_.notify_one();
    }
}

}  // namespace eng
