/*
 * Keeps a sprite's ground as an alpha mask and turns it into collision shapes. A stamp lowers
 * alpha in CutPixels; if pixels cross the solid threshold, Changed tidies the mask, marks chunks
 * dirty and tests the fixtures. PrepareShapes later rebuilds just what is dirty, either as boxes
 * or as traced outlines, and BuildPart hands out the stored result for one chunk. Mask rows run
 * downward while local space runs upward, so conversions between them flip y.
 */
#include "engine/terrain/DestructibleSprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/physics/PolygonTools.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleFixture.h"

namespace eng {
namespace {
// The enabled sprites, which StampAll and StampPathAll go through. OnEnable adds an entry and
// OnDisable takes it out, so no disabled sprite is stamped that way.
std::vector<DestructibleSprite*>& Live() {
    static std::vector<DestructibleSprite*> live;
    return live;
}

// Projects p on the segment and clamps to its ends: for a (0,0), b (4,0) and p (6,0), t is 1.5,
// clamped to 1, and the distance is 2. When a equals b, t stays 0 and the result is the distance
// to that point.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}
}  // namespace

void StampSettings::Describe(Fields& f) {
    f("shape", shape);
    f("size", size);
    f("angle", angle);
    f("hardness", hardness);
    // The mask goes through an int and is copied back afterwards, so a value that f writes reaches
    // the unsigned field.
    int mask = static_cast<int>(layerMask);
    f("layerMask", mask);
    layerMask = static_cast<unsigned>(mask);
}

void MaskArea::Describe(Fields& f) {
    f("shape", shape);
    f("center", center);
    f("size", size);
    f("solid", solid);
}

void DestructibleSprite::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("picture", picture);
    f("mask", mask);
    f("maskAreas", maskAreas);
    f("maskSize", maskSize);
    f("pixelsPerUnit", pixelsPerUnit);
    f("maskPixelsPerUnit", maskPixelsPerUnit);
    f("pivot", pivot);
    f("alphaThreshold", alphaThreshold);
    f("hardness", hardness);
    f("chunkSize", chunkSize);
    f("simplifyTolerance", simplifyTolerance);
    f("minIslandArea", minIslandArea);
    f("colliders", colliders);
}

void DestructibleSprite::OnEnable() {
    // The mask is built once, so holes survive disabling and enabling again. SetMask also sets
    // loaded_, so a mask given before the first enable is not overwritten here.
    if (!loaded_) ReloadMask();
    Live().push_back(this);
    Collider2D::OnEnable();
}

void DestructibleSprite::OnDisable() {
    std::erase(Live(), this);
    Collider2D::OnDisable();
}

// The lower bound of 1 keeps alpha 0 from ever counting as solid, and with it everything outside
// the mask, where At returns 0. An alphaThreshold of 0.5 gives 128.
std::uint8_t DestructibleSprite::Threshold() const {
    return static_cast<std::uint8_t>(std::clamp(std::lround(alphaThreshold * 255.0f), 1l, 255l));
}

// Derived from the mask's real width, because resizing and rounding can move it away from the
// configured density: 64 pixels over 3.2 units give 20. The same scale serves both axes. An empty
// mask gives 1, so callers can divide by it.
float DestructibleSprite::MaskPixelsPerUnit() const {
    if (mask_.Empty()) return 1;
    return static_cast<float>(mask_.Width()) / std::max(1e-4f, LocalSize().x);
}

glm::vec2 DestructibleSprite::LocalSize() const {
    return maskSize;
}

// The lower left corner of the mask in local units. With no offset, pivot (0.5, 0.5) and size (4,
// 2) it is (-2, -1).
glm::vec2 DestructibleSprite::LocalOrigin() const {
    return offset - pivot * maskSize;
}

// Builds a fresh mask, dropping any holes. The source is the mask path, else the picture path,
// else the areas; a picture that fails to load is logged and the areas are used as well.
void DestructibleSprite::ReloadMask() {
    loaded_ = true;
    const std::string& path = mask.empty() ? picture : mask;
    if (!path.empty()) {
        auto* res = Resources::Current();
        auto loaded = res ? res->Load<AlphaMask>(path, true) : nullptr;
        if (loaded && !loaded->Empty()) {
            const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
            // The picture, not the configured maskSize, decides the size: 200 by 100 pixels at 100
            // per unit make 2 by 1 units. With maskPixelsPerUnit at 20 the mask is then resampled
            // to 40 by 20.
            maskSize = glm::vec2(loaded->Width(), loaded->Height()) / ppu;
            if (maskPixelsPerUnit > 0) {
                const int w = std::max(1, static_cast<int>(std::lround(maskSize.x * maskPixelsPerUnit)));
                const int h = std::max(1, static_cast<int>(std::lround(maskSize.y * maskPixelsPerUnit)));
                SetMask(loaded->Resized(w, h));
            } else {
                SetMask(*loaded);
            }
            return;
        }
        Log::Error("{}: DestructibleSprite: no picture \"{}\" for its mask", Owner()->Name(), path);
    }
    const float m = maskPixelsPerUnit > 0 ? maskPixelsPerUnit : 20;
    const int w = std::max(1, static_cast<int>(std::lround(maskSize.x * m)));
    const int h = std::max(1, static_cast<int>(std::lround(maskSize.y * m)));
    // Without areas the whole rectangle is solid. With areas it starts empty and they are painted
    // in order, so an area that is not solid cuts a hole only in those listed before it.
    AlphaMask made(w, h, maskAreas.empty() ? 255 : 0);
    for (const auto& area : maskAreas)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The pixel's centre in units from the pivot, with y flipped: at 20 rows and 20
                // pixels per unit, row 0 lies 0.975 above the bottom edge.
                const glm::vec2 p((x + 0.5f) / m - pivot.x * maskSize.x, (h - y - 0.5f) / m - pivot.y * maskSize.y);
                const glm::vec2 d = p - area.center;
                const bool in = area.shape == StampShape::Circle
                                    ? glm::length(d) <= area.size.x * 0.5f
                                    : std::abs(d.x) <= area.size.x * 0.5f && std::abs(d.y) <= area.size.y * 0.5f;
                if (in) made.Set(x, y, area.solid ? 255 : 0);
            }
    SetMask(made);
}

// Replaces the mask and discards all that was derived from the old one: contour, outlines, box
// chunks and their dirty list. Each box chunk is queued, so the next PrepareShapes starts from
// nothing.
void DestructibleSprite::SetMask(const AlphaMask& m, float ppu) {
    loaded_ = true;
    mask_ = m;
    // Without a ppu the present maskSize stays and the new mask is stretched over it, which
    // changes MaskPixelsPerUnit.
    if (ppu > 0) maskSize = glm::vec2(m.Width(), m.Height()) / ppu;
    if (maskSize.x <= 0 || maskSize.y <= 0) maskSize = glm::vec2(m.Width(), m.Height()) / 20.0f;
    contour_.Reset(mask_.Width(), mask_.Height(), chunkSize);
    outlines_.clear();
    openLoops_ = 0;
    const int c = std::max(4, chunkSize);
    // Rounded up so that a partial chunk at the edge gets its own cell: 70 pixels in chunks of 32
    // make 3 columns.
    boxNx_ = (mask_.Width() + c - 1) / c;
    boxNy_ = (mask_.Height() + c - 1) / c;
    boxChunks_.assign(static_cast<size_t>(boxNx_ * boxNy_), {});
    boxDirty_.clear();
    for (int i = 0; i < boxNx_ * boxNy_; ++i) boxDirty_.push_back(i);
    ++maskVersion_;
    MarkShapesDirty();
}

// Changes the picture path and its version alone; the mask and its holes stay as they are.
void DestructibleSprite::ReplacePicture(const std::string& picturePath) {
    picture = picturePath;
    ++pictureVersion_;
}

// Gives a fractional pixel position that may lie outside the mask; pixel n covers n up to n + 1.
// With origin (-2, -1), 20 pixels per unit and 40 rows, the local point (0, 0) lands on (40, 20).
glm::vec2 DestructibleSprite::WorldToPixel(glm::vec2 world) const {
    const glm::vec3 l = GetTransform()->InverseTransformPoint(glm::vec3(world, 0));
    const glm::vec2 o = LocalOrigin();
    const float m = MaskPixelsPerUnit();
    return glm::vec2((l.x - o.x) * m, mask_.Height() - (l.y - o.y) * m);
}

// Lowers the alpha of each pixel whose centre lies in the stamp. Returns true when any alpha
// dropped, even if no pixel stopped being solid. A path ignores the stamp's shape and angle and
// cuts a band with round ends, size.x wide.
bool DestructibleSprite::CutPixels(glm::vec2 a, glm::vec2 b, const StampSettings& stamp, bool path) {
    if (mask_.Empty()) return false;
    // Masking the layer with 31 keeps the shift within the width of the unsigned value.
    if (!((stamp.layerMask >> (Owner()->Layer() & 31)) & 1u)) return false;
    const float radius = stamp.size.x * 0.5f;
    const glm::vec2 half = stamp.size * 0.5f;
    // A box may be turned to any angle, so its half diagonal is used: a 3 by 4 box reaches 2.5.
    const float reach = stamp.shape == StampShape::Circle || path ? radius : glm::length(half);
    // The stamp's reach in pixel space.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : {a, b})
        for (glm::vec2 d :
             {glm::vec2(-reach, -reach), glm::vec2(reach, -reach), glm::vec2(-reach, reach), glm::vec2(reach, reach)}) {
            // The sprite may be rotated or scaled, so all corners are converted and the pixel
            // range is taken around them.
            const glm::vec2 p = WorldToPixel(c + d);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))),
              x1 = std::min(mask_.Width() - 1, static_cast<int>(hi.x));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y))),
              y1 = std::min(mask_.Height() - 1, static_cast<int>(hi.y));
    if (x0 > x1 || y0 > y1) return false;
    // Pixel centre to world, as an affine map.
    const float m = MaskPixelsPerUnit();
    const glm::vec2 o = LocalOrigin();
    const Transform* t = GetTransform();
    auto world = [&](float px, float py) {
        const glm::vec3 w = t->TransformPoint(glm::vec3(o.x + px / m, o.y + (mask_.Height() - py) / m, 0));
        return glm::vec2(w.x, w.y);
    };
    // Three transformed points give the origin and the step per column and per row, so the loop
    // needs only additions and multiplications, not a full transform per pixel.
    const glm::vec2 w00 = world(0.5f, 0.5f), wx = world(1.5f, 0.5f) - w00, wy = world(0.5f, 1.5f) - w00;
    // Turning the pixel's offset back by the stamp's angle lets the box test compare against plain
    // half extents.
    const float cs = std::cos(glm::radians(-stamp.angle)), sn = std::sin(glm::radians(-stamp.angle));
    // Alpha lost per hit, from the ratio of the stamp's hardness to the sprite's. A ratio of 0.25
    // gives 64, so a full pixel goes 255, 191, 127, 63, 0 and with threshold 128 stops being solid
    // on the second hit. The minimum of 1 means even a very weak stamp wears the ground down.
    const int cut = std::max(
        1, static_cast<int>(std::lround(255.0f * std::clamp(stamp.hardness / std::max(1e-4f, hardness), 0.0f, 1.0f))));
    const std::uint8_t threshold = Threshold();
    bool changed = false, solidity = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t alpha = mask_.At(x, y);
            if (alpha == 0) continue;
            const glm::vec2 p = w00 + wx * static_cast<float>(x) + wy * static_cast<float>(y);
            bool in;
            if (path) {
                in = SegmentDistance(p, a, b) <= radius;
            } else if (stamp.shape == StampShape::Circle) {
                in = glm::length(p - a) <= radius;
            } else {
                const glm::vec2 d = p - a;
                const glm::vec2 r(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
                in = std::abs(r.x) <= half.x && std::abs(r.y) <= half.y;
            }
            if (!in) continue;
            const auto next = static_cast<std::uint8_t>(std::max(0, alpha - cut));
            mask_.Set(x, y, next);
            changed = true;
            // Only a crossing of the threshold alters the collision shape; mere fading raises
            // maskVersion_ but skips the costly work in Changed.
            solidity |= (alpha >= threshold) != (next >= threshold);
        }
    if (!changed) return false;
    ++maskVersion_;
    if (solidity) Changed(x0, y0, x1, y1);
    return true;
}

// Cleanup comes first because it may clear more pixels, which the fixture test must see, and
// because it records the dirty chunks. The empty list names no parts; PrepareShapes finds out
// which ones changed.
void DestructibleSprite::Changed(int x0, int y0, int x1, int y1) {
    Cleanup(x0, y0, x1, y1);
    MarkPartsDirty({});
    CheckFixtures();
}

void DestructibleSprite::Cleanup(int x0, int y0, int x1, int y1) {
    const int W = mask_.Width(), H = mask_.Height();
    const std::uint8_t th = Threshold();
    auto solid = [&](int x, int y) { return mask_.At(x, y) >= th; };
    int dx0 = x0, dy0 = y0, dx1 = x1, dy1 = y1;
    // Widens the dirty rectangle to take in pixels cleared beyond the stamp's own range.
    auto grow = [&](int x, int y) {
        dx0 = std::min(dx0, x), dy0 = std::min(dy0, y), dx1 = std::max(dx1, x), dy1 = std::max(dy1, y);
    };
    const int bx0 = std::max(0, x0 - 2), by0 = std::max(0, y0 - 2);
    const int bx1 = std::min(W - 1, x1 + 2), by1 = std::min(H - 1, y1 + 2);
    // Strips one pixel thin trace into outlines with no inside: take them away.
    for (int pass = 0; pass < 3; ++pass) {
        bool any = false;
        for (int y = by0; y <= by1; ++y)
            for (int x = bx0; x <= bx1; ++x) {
                if (!solid(x, y)) continue;
                // A pixel is thin when both neighbours on one axis are empty; outside the mask
                // counts as empty. Clearing one can make the next thin, hence the repeated passes.
                const bool thinX = !solid(x - 1, y) && !solid(x + 1, y);
                const bool thinY = !solid(x, y - 1) && !solid(x, y + 1);
                if (!thinX && !thinY) continue;
                mask_.Set(x, y, 0);
                grow(x, y);
                any = true;
            }
        if (!any) break;
    }
    // Small islands the stamp cut loose go too.
    const float m = MaskPixelsPerUnit();
    // A fill of at most this many pixels is erased. The area is in square units: 0.5 at 20 pixels
    // per unit allows 200 pixels.
    const int cap = std::max(1, static_cast<int>(minIslandArea * m * m));
    // Marks above the last call's are this call's: the mask-sized buffer is cleared only when
    // the marks run out, not on every stamp.
    const size_t cells = static_cast<size_t>(W) * static_cast<size_t>(H);
    if (scratch_.size() != cells || scratchMark_ > (1 << 30)) {
        scratch_.assign(cells, 0);
        scratchMark_ = 0;
    }
    // If the last call ended on mark 7, this one starts at 8, and cells holding 0 to 7 count as
    // unvisited.
    const int seen = scratchMark_;
    std::vector<int> stack, piece;
    int mark = seen;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            const int idx = y * W + x;
            if (!solid(x, y) || scratch_[static_cast<size_t>(idx)] > seen) continue;
            ++mark;
            stack.assign(1, idx);
            piece.clear();
            scratch_[static_cast<size_t>(idx)] = mark;
            bool big = false;
            while (!stack.empty() && !big) {
                const int i = stack.back();
                stack.pop_back();
                piece.push_back(i);
                if (static_cast<int>(piece.size()) > cap) big = true;
                const int px = i % W, py = i / W;
                // Only the four side neighbours connect, so pixels that touch at a corner belong
                // to separate pieces.
                const int nb[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (auto& n : nb) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H || !solid(n[0], n[1])) continue;
                    const int j = n[1] * W + n[0];
                    if (scratch_[static_cast<size_t>(j)] > seen) continue;
                    scratch_[static_cast<size_t>(j)] = mark;
                    stack.push_back(j);
                }
            }
            if (big) continue;
            for (int i : piece) {
                mask_.Set(i % W, i / W, 0);
                grow(i % W, i / W);
            }
        }
    scratchMark_ = mark;
    // One pixel wider than the change, so a chunk that merely borders it is traced again too. The
    // boxes below need no such margin, as each chunk's boxes depend on its own pixels alone.
    contour_.MarkDirty(std::max(0, dx0 - 1), std::max(0, dy0 - 1), std::min(W - 1, dx1 + 1), std::min(H - 1, dy1 + 1));
    const int c = std::max(4, chunkSize);
    for (int cy = std::max(0, dy0 / c); cy <= std::min(boxNy_ - 1, dy1 / c); ++cy)
        for (int cx = std::max(0, dx0 / c); cx <= std::min(boxNx_ - 1, dx1 / c); ++cx) {
            const int i = cy * boxNx_ + cx;
            if (std::find(boxDirty_.begin(), boxDirty_.end(), i) == boxDirty_.end()) boxDirty_.push_back(i);
        }
}

// Auto picks boxes for a dynamic body and outlines for other bodies or none.
bool DestructibleSprite::WantsBoxes() const {
    if (colliders != DestructibleColliders::Auto) return colliders == DestructibleColliders::Boxes;
    const Rigidbody2D* rb = CurrentBody();
    return rb && rb->BodyType() == RigidbodyType2D::Dynamic;
}

// A new body type can change what Auto picks; PrepareShapes compares that choice with boxes_ and
// switches if needed.
void DestructibleSprite::OnBodyTypeChanged() {
    MarkPartsDirty({});
}

// A part is one chunk in either mode, but the two grids are kept separately, so an index is valid
// only for the current mode.
int DestructibleSprite::PartCount() const {
    return boxes_ ? static_cast<int>(boxChunks_.size()) : static_cast<int>(outlines_.size());
}

// Covers one chunk's solid pixels with rectangles whose bounds are inclusive. Columns 3 to 6 solid
// in rows 0 to 2 become the single box {3, 0, 6, 2}; if row 3 has 3 to 5 instead, that box ends
// and a new one starts.
void DestructibleSprite::BuildBoxes(int chunk) {
    const int c = std::max(4, chunkSize);
    const int x0 = (chunk % boxNx_) * c, y0 = (chunk / boxNx_) * c;
    const int x1 = std::min(mask_.Width(), x0 + c), y1 = std::min(mask_.Height(), y0 + c);
    const std::uint8_t th = Threshold();
    auto& out = boxChunks_[static_cast<size_t>(chunk)];
    out.clear();
    // Runs of solid pixels row by row; a run just like the one above it makes that box taller.
    std::vector<Rect> open, next;
    for (int y = y0; y < y1; ++y) {
        next.clear();
        for (int x = x0; x < x1;) {
            if (mask_.At(x, y) < th) {
                ++x;
                continue;
            }
            int e = x;
            while (e + 1 < x1 && mask_.At(e + 1, y) >= th) ++e;
            auto it = std::find_if(open.begin(), open.end(), [&](const Rect& r) { return r.x0 == x && r.x1 == e; });
            if (it != open.end()) {
                it->y1 = y;
                next.push_back(*it);
                // Taken out so that what remains in open after the row is exactly the boxes that
                // could not grow; those are finished and go to the output.
                open.erase(it);
            } else {
                next.push_back({x, y, e, y});
            }
            x = e + 1;
        }
        out.insert(out.end(), open.begin(), open.end());
        std::swap(open, next);
    }
    out.insert(out.end(), open.begin(), open.end());
}

// Brings the stored shapes up to date with the mask and reports the parts that differ. BuildPart,
// PartCount and LoopCount read what this leaves behind, so they reflect the mask as of the last
// call.
void DestructibleSprite::PrepareShapes() {
    const bool wantBoxes = WantsBoxes();
    if (wantBoxes != boxes_) {
        // The other kind of shapes: rebuild them all.
        boxes_ = wantBoxes;
        boxDirty_.clear();
        for (int i = 0; i < boxNx_ * boxNy_; ++i) boxDirty_.push_back(i);
        outlines_.clear();
        openLoops_ = 0;
        contour_.Reset(mask_.Width(), mask_.Height(), chunkSize);
        MarkShapesDirty();
    }
    if (boxes_) {
        if (boxDirty_.empty()) return;
        auto dirtyParts = std::move(boxDirty_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
        // entries are queued.
        boxDirty_.clear();
        for (int chunk : dirtyParts) BuildBoxes(chunk);
        MarkPartsDirty(dirtyParts);
        return;
    }
    if (!contour_.Dirty()) return;
    const auto& traced = contour_.Update(mask_, Threshold());
    const int n = contour_.ChunkCount();
    std::vector<char> retraced(static_cast<size_t>(n), 0);
    for (int chunk : traced) retraced[static_cast<size_t>(chunk)] = 1;
    // The outlines were dropped by SetMask or a mode switch, so every chunk is built whether
    // traced or not.
    if (static_cast<int>(outlines_.size()) != n) {
        outlines_.assign(static_cast<size_t>(n), {});
        std::fill(retraced.begin(), retraced.end(), 1);
    }
    // An outline through several chunks is kept or dropped as a whole, by its area: a chunk
    // not traced again is rebuilt only when that, or where its neighbours' runs go on, changed.
    const float m = MaskPixelsPerUnit();
    // Compared with twice the loop's area in pixels, so the limit is doubled too: 0.5 square units
    // at 20 pixels per unit become 400.
    const double minTwice = 2.0 * minIslandArea * m * m;
    std::vector<int> dirtyParts;
    std::vector<char> openKept(static_cast<size_t>(contour_.OpenLoopCount()), 0);
    std::vector<float> from;
    for (int chunk = 0; chunk < n; ++chunk) {
        from.clear();
        for (const auto& p : contour_.Pieces(chunk)) {
            if (p.closed) continue;
            const bool keep = std::abs(p.loopTwiceArea) >= minTwice;
            if (keep && p.loop >= 0 && p.loop < static_cast<int>(openKept.size()))
                openKept[static_cast<size_t>(p.loop)] = 1;
            // Five floats per open run: the keep flag, then the points before and after it.
            // Comparing them with the stored list shows whether a chunk is affected by a change
            // elsewhere on the loop.
            from.insert(from.end(), {keep ? 1.0f : 0.0f, p.before.x, p.before.y, p.after.x, p.after.y});
        }
        ChunkOutline& out = outlines_[static_cast<size_t>(chunk)];
        if (!retraced[static_cast<size_t>(chunk)] && from == out.from) continue;
        ChunkOutline fresh;
        BuildOutline(chunk, fresh, from);
        // Unchanged shapes keep their fixtures, and the contacts on them.
        if (fresh.shapes != out.shapes) dirtyParts.push_back(chunk);
        out = std::move(fresh);
    }
    // Flags are per loop, so an outline crossing several chunks counts once.
    openLoops_ = static_cast<int>(std::count(openKept.begin(), openKept.end(), 1));
    if (!dirtyParts.empty()) MarkPartsDirty(dirtyParts);
}

// Reads the from list in step with the open pieces, so both functions must visit Pieces in the
// same order and skip closed ones alike.
void DestructibleSprite::BuildOutline(int chunk, ChunkOutline& out, const std::vector<float>& from) const {
    out.from = from;
    const float m = MaskPixelsPerUnit();
    const glm::vec2 o = LocalOrigin();
    const float tol = std::max(0.0f, simplifyTolerance);
    auto local = [&](glm::vec2 p) { return o + p / m; };
    size_t run = 0;
    for (const auto& p : contour_.Pieces(chunk)) {
        ShapeDesc d;
        if (p.closed) {
            // Simplified while still in pixels, so the tolerance is in pixels; the area test below
            // runs after conversion and is in square units.
            std::vector<glm::vec2> pts = PolygonTools::SimplifyLoop(p.points, tol);
            for (auto& q : pts) q = local(q);
            pts = PolygonTools::Clean(pts, 0.01f, true);
            if (pts.size() < 3 || std::abs(PolygonTools::SignedArea(pts)) < minIslandArea) continue;
            d.kind = ShapeDesc::Kind::Loop;
            d.points = std::move(pts);
            ++out.loops;
        } else {
            const bool keep = from[run * 5] != 0.0f;
            // Advanced before the keep test, or a dropped run would shift the flags of those after
            // it.
            ++run;
            if (!keep) continue;
            d.kind = ShapeDesc::Kind::Chain;
            d.points = PolygonTools::SimplifyChain(p.points, tol);
            for (auto& q : d.points) q = local(q);
            d.before = local(p.before);
            d.after = local(p.after);
        }
        out.shapes.push_back(std::move(d));
    }
}

// Appends to out and changes nothing for an index out of range.
void DestructibleSprite::BuildPart(int part, std::vector<ShapeDesc>& out) const {
    if (boxes_) {
        if (part < 0 || part >= static_cast<int>(boxChunks_.size())) return;
        const float m = MaskPixelsPerUnit();
        const glm::vec2 o = LocalOrigin();
        const float H = static_cast<float>(mask_.Height());
        for (const Rect& r : boxChunks_[static_cast<size_t>(part)]) {
            // The + 1 reaches the far edge of the inclusive last pixel. With 40 rows at 20 per
            // unit, rows 0 to 3 span 1.8 to 2 units above the origin.
            const glm::vec2 lo = o + glm::vec2(static_cast<float>(r.x0), H - static_cast<float>(r.y1 + 1)) / m;
            const glm::vec2 hi = o + glm::vec2(static_cast<float>(r.x1 + 1), H - static_cast<float>(r.y0)) / m;
            ShapeDesc d;
            d.kind = ShapeDesc::Kind::Polygon;
            d.points = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            out.push_back(std::move(d));
        }
        return;
    }
    if (part < 0 || part >= static_cast<int>(outlines_.size())) return;
    const auto& shapes = outlines_[static_cast<size_t>(part)].shapes;
    out.insert(out.end(), shapes.begin(), shapes.end());
}

// Closed loops are summed per chunk and kept open ones added once. In box mode both are zero.
int DestructibleSprite::LoopCount() const {
    int n = openLoops_;
    for (const auto& o : outlines_) n += o.loops;
    return n;
}

// Counts over the whole mask on each call: 800 solid pixels at 20 per unit are 2 square units.
float DestructibleSprite::SolidArea() const {
    const std::uint8_t th = Threshold();
    size_t n = 0;
    for (auto a : mask_.Pixels()) n += a >= th;
    const float m = MaskPixelsPerUnit();
    return static_cast<float>(n) / (m * m);
}

bool DestructibleSprite::IsSolidAt(glm::vec2 worldPoint) const {
    const glm::vec2 p = WorldToPixel(worldPoint);
    // Floor rather than a plain cast: -0.3 must become -1, outside the mask, and not column 0.
    return mask_.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) >= Threshold();
}

bool DestructibleSprite::AnySolidNear(glm::vec2 worldPoint, float radius) const {
    const glm::vec2 c = WorldToPixel(worldPoint);
    // At least half a pixel, so a tiny radius still tests the pixel under the point. The extra 0.5
    // in the loop admits pixels only partly in range: radius 0.1 at 20 per unit accepts centres up
    // to 2.5 pixels away.
    const float r = std::max(0.5f, radius * MaskPixelsPerUnit());
    const std::uint8_t th = Threshold();
    for (int y = static_cast<int>(std::floor(c.y - r)); y <= static_cast<int>(std::ceil(c.y + r)); ++y)
        for (int x = static_cast<int>(std::floor(c.x - r)); x <= static_cast<int>(std::ceil(c.x + r)); ++x)
            if (glm::length(glm::vec2(x + 0.5f, y + 0.5f) - c) <= r + 0.5f && mask_.At(x, y) >= th) return true;
    return false;
}

void DestructibleSprite::CheckFixtures() {
    // A copy, because disabling a fixture erases it from fixtures_, and Remove runs group checks
    // that might lead to that.
    auto list = fixtures_;
    for (auto* f : list)
        if (!f->Removed() && !AnySolidNear(glm::vec2(f->GetTransform()->Position()), f->Radius())) f->Remove();
}

bool DestructibleSprite::Stamp(glm::vec2 worldCenter, const StampSettings& stamp) {
    return CutPixels(worldCenter, worldCenter, stamp, false);
}

bool DestructibleSprite::StampPath(glm::vec2 worldA, glm::vec2 worldB, const StampSettings& stamp) {
    return CutPixels(worldA, worldB, stamp, true);
}

int DestructibleSprite::StampAll(glm::vec2 worldCenter, const StampSettings& stamp) {
    int n = 0;
    // Iterates over a copy, since a stamp can remove fixtures and whatever follows may enable or
    // disable sprites. The result is the number of sprites that lost alpha.
    auto list = Live();
    for (auto* s : list) n += s->Stamp(worldCenter, stamp);
    return n;
}

int DestructibleSprite::StampPathAll(glm::vec2 worldA, glm::vec2 worldB, const StampSettings& stamp) {
    int n = 0;
    auto list = Live();
    for (auto* s : list) n += s->StampPath(worldA, worldB, stamp);
    return n;
}

}  // namespace eng
