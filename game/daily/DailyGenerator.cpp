#include "game/daily/DailyGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Random.h"

namespace {
using Json = nlohmann::ordered_json;

// Layouts are drawn on a grid of 1/20 of a unit, kept as whole numbers until they are
// written, so a written number reads back as the exact value that was drawn.
constexpr int kTick = 20;
constexpr int kGroundTop = -60;      // the ground's top, where characters stand
constexpr int kInner = 112;          // inside the frame's side walls
constexpr int kCeiling = 199;        // under the frame's ceiling
constexpr int kCharacterWidth = 22;  // room a character needs beside another
constexpr int kCrate = 18;
constexpr int kTowerRoom = 34;  // from a crate stack to its neighbours

double T(int ticks) {
    return ticks / static_cast<double>(kTick);
}
// Two decimals, for the few values that are not on the grid.
double Centi(double v) {
    return std::round(v * 100.0) / 100.0;
}

Json Vec(double x, double y) {
    return Json::array({x, y});
}

Json Shape(const char* shape, double w, double h, const char* color, int sorting) {
    Json s{
        {"type", "ShapeRenderer"}, {"sortingOrder", sorting}, {"shape", shape}, {"size", Vec(w, h)}, {"color", color}};
    return s;
}

/// A static block in the look of the hand-made ledges, posts and roofs.
Json Block(const std::string& name, int x, int y, int w, int h, const char* color) {
    Json shape = Shape("RoundedRect", T(w), T(h), color, -3);
    shape["outlineColor"] = "#5D4037";
    shape["outlineWidth"] = 0.06;
    shape["cornerRadius"] = 0.1;
    return Json{{"name", name},
                {"position", Vec(T(x), T(y))},
                {"components",
                 Json::array({Json{{"type", "BoxCollider2D"}, {"size", Vec(T(w), T(h))}, {"friction", 0.8}}, shape})}};
}

Json Piece(const char* templatePath, const std::string& name, double x, double y) {
    return Json{{"template", templatePath}, {"name", name}, {"position", Vec(x, y)}};
}

Json Crate(const std::string& name, int x, int y) {
    Json shape = Shape("RoundedRect", 0.9, 0.9, "#FFB74D", 0);
    shape["outlineColor"] = "#8D5524";
    shape["outlineWidth"] = 0.06;
    shape["cornerRadius"] = 0.08;
    Json plank{{"name", "Plank"},
               {"position", Vec(0, 0)},
               {"components", Json::array({Shape("Rect", 0.72, 0.08, "#E65100AA", 1)})}};
    return Json{{"name", name},
                {"position", Vec(T(x), T(y))},
                {"components",
                 Json::array({Json{{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}, {"mass", 0.5}, {"angularDrag", 1}},
                              Json{{"type", "BoxCollider2D"}, {"size", Vec(0.9, 0.9)}, {"friction", 0.6}},
                              Json{{"type", "Struct"}}, shape})},
                {"children", Json::array({plank})}};
}

Json Ground() {
    Json grass{{"name", "Grass"}, {"position", Vec(0, 3.35)}, {"components", Json::array({[] {
                                                                   Json s =
                                                                       Shape("RoundedRect", 11.5, 0.5, "#66BB6A", -4);
                                                                   s["cornerRadius"] = 0.2;
                                                                   return s;
                                                               }()})}};
    return Json{{"name", "Ground"},
                {"position", Vec(0, -6.5)},
                {"components", Json::array({Json{{"type", "BoxCollider2D"}, {"size", Vec(11.5, 7)}, {"friction", 0.9}},
                                            Shape("Rect", 11.5, 7, "#8D6E63", -5)})},
                {"children", Json::array({grass})}};
}

/// Somewhere characters can stand, measured from the player's side (u grows toward the far wall).
struct Surface {
    int from, to;  // the feet's range
    int top;
    bool ground;
    std::vector<int> taken;
    std::vector<int> towers;  // crate stacks, which need room to topple
};

constexpr std::array kLooks = {"Mode1_Group1", "Mode1_Group2", "Mode1_Group3", "Mode2_Group1", "Mode2_Group2"};
/// One candidate's layout as it is drawn: every roll comes from its own chance, in the
/// order below, so a date gives the same stage everywhere.
struct Layout {
    Layout(std::uint32_t seed, DailyStage& stage) : chance(seed), out(stage) {}

    int roll(int lo, int hi) { return chance.Range(lo, hi); }
    bool percent(int p) { return roll(0, 99) < p; }
    int X(int u) const { return f * u; }

    // A free place on a surface, at least a character's width from what is already there.
    Surface* place(int tries, bool groundOnly) {
        for (int t = 0; t < tries; ++t) {
            auto& s = surfaces[static_cast<size_t>(groundOnly ? 0 : roll(0, static_cast<int>(surfaces.size()) - 1))];
            if (s.to < s.from) continue;
            const int u = roll(s.from, s.to);
            if (std::any_of(s.taken.begin(), s.taken.end(), [&](int o) { return std::abs(o - u) < kCharacterWidth; }) ||
                std::any_of(s.towers.begin(), s.towers.end(), [&](int o) { return std::abs(o - u) < kTowerRoom; }))
                continue;
            s.taken.push_back(u);
            return &s;
        }
        return nullptr;
    }

    void Terrain() {
        // The far side's ground, a raised step against the far wall, a ledge in the air.
        int groundEnd = 100;
        const bool step = percent(35), ledge = percent(50);
        // A bare field with a guard or two would come round again within a year: one of the three always stands.
        const bool wall = percent(60) || (!step && !ledge);
        if (step) {
            const int from = roll(60, 78), h = roll(16, 36);
            children.push_back(Block("Step", X((from + kInner) / 2), kGroundTop + h / 2, kInner - from, h, "#A1887F"));
            surfaces.push_back({from + 12, 102, kGroundTop + h, false, {}, {}});
            groundEnd = from - 12;
        }
        surfaces.insert(surfaces.begin(), Surface{14, groundEnd, kGroundTop, true, {}, {}});
        if (ledge) {
            const int w = roll(34, 54);
            const int c = roll(20 + w / 2, kInner - 4 - w / 2);
            int below = kGroundTop;
            for (const auto& s : surfaces)
                if (s.to + 12 > c - w / 2 && s.from - 12 < c + w / 2) below = std::max(below, s.top);
            const int top = std::max(below + 48, roll(-10, 50));
            if (top < 120) {
                children.push_back(Block("Ledge", X(c), top - 5, w, 10, "#A1887F"));
                surfaces.push_back({c - w / 2 + 10, c + w / 2 - 10, top, false, {}, {}});
            }
        }
        // Something between the player and the far side: a wall to go over, or one hanging from the ceiling to go
        // under.
        if (wall) {
            const int u = roll(-30, 2), w = roll(6, 10);
            if (percent(70)) {
                const int h = roll(24, 76);
                children.push_back(Block("Wall", X(u), kGroundTop + h / 2, w, h, "#A1887F"));
            } else {
                const int bottom = roll(-14, 30);
                children.push_back(
                    Block("HangingWall", X(u), (bottom + kCeiling) / 2, w, kCeiling - bottom, "#A1887F"));
            }
        }
    }

    void Guards() {
        const int roll100 = roll(0, 99);
        const int enemies = roll100 < 20 ? 1 : roll100 < 60 ? 2 : roll100 < 90 ? 3 : 4;
        const char* shieldFacingPlayer = f == 1 ? "Prefab/Enemy/Enemy_ShieldL" : "Prefab/Enemy/Enemy_ShieldR";
        for (int i = 0; i < enemies; ++i) {
            const int kind = roll(0, 9);
            const char* which = kind < 6   ? "Prefab/Enemy/Enemy_01"
                                : kind < 8 ? "Prefab/Enemy/Enemy_Hp"
                                           : shieldFacingPlayer;
            Surface* s = place(12, false);
            if (!s) break;
            const int u = s->taken.back();
            int feet = s->top;
            // Now and then a guard stands on a plinth, out of a flat shot's way.
            if (s->ground && percent(20)) {
                const int h = roll(10, 24);
                children.push_back(Block("Plinth_" + std::to_string(i + 1), X(u), feet + h / 2, 20, h, "#A1887F"));
                feet += h;
            }
            children.push_back(Piece(which, "Enemy_" + std::to_string(i + 1), T(X(u)), T(feet)));
            ++out.enemies;
        }
    }

    void Roof() {
        // A roof over the farthest guard on the ground, held by a post on its far side.
        if (auto& g = surfaces.front(); !g.taken.empty() && percent(25)) {
            const int u = *std::max_element(g.taken.begin(), g.taken.end());
            if (u + 26 <= g.to + 12) {
                const int roofY = kGroundTop + roll(46, 56);
                children.push_back(Block("Roof", X(u + 4), roofY, 44, 8, "#A1887F"));
                children.push_back(
                    Block("Post", X(u + 22), (kGroundTop + roofY) / 2, 6, roofY - kGroundTop, "#A1887F"));
                g.taken.push_back(u + 22);
            }
        }
    }

    void Crates() {
        // Crates standing free beside the guards, to be knocked into them.
        if (percent(30)) {
            if (Surface* s = place(12, true)) {
                const int u = s->taken.back();
                s->towers.push_back(u);
                const int crates = roll(1, 2);
                for (int k = 0; k < crates; ++k)
                    children.push_back(
                        Crate("Crate_" + std::to_string(++crateNo), X(u), s->top + kCrate / 2 + kCrate * k));
            }
        }
    }

    void Bystanders() {
        // Bystanders among the guards.
        const int persons = percent(35) ? (percent(25) ? 2 : 1) : 0;
        for (int i = 0; i < persons; ++i) {
            Surface* s = place(12, false);
            if (!s) break;
            children.push_back(
                Piece("Prefab/Person/Person_01", "Person_" + std::to_string(i + 1), T(X(s->taken.back())), T(s->top)));
            ++out.persons;
        }
    }

    void Bomb() {
        // A bomb beside the guards, sometimes set off by a button hanging in the air.
        if (percent(30)) {
            if (Surface* s = place(12, false)) {
                out.mechanism = true;
                children.push_back(
                    Piece("Prefab/Bomb/Bomb_01", "Bomb_1", T(X(s->taken.back())), Centi(T(s->top) + 0.42)));
                if (percent(50)) {
                    const int u = roll(-40, 6), y = roll(30, 100);
                    const int postBottom = y + 8;
                    children.push_back(
                        Block("ButtonPost", X(u), (postBottom + kCeiling) / 2, 3, kCeiling - postBottom, "#90A4AE"));
                    Json button = Piece("Prefab/Switch/Button", "Button", T(X(u)), T(y));
                    button["components"] = Json::array(
                        {Json{{"type", "Switch"}, {"m_switchType", "Bomb"}, {"m_targets", Json::array({"Bomb_1"})}}});
                    children.push_back(button);
                }
            }
        }
    }

    eng::Random chance;
    DailyStage& out;
    int f = 1;  ///< from the player toward the enemies
    int crateNo = 0;
    Json children = Json::array();
    std::vector<Surface> surfaces;
};

}  // namespace

std::uint32_t DailyGenerator::SeedOf(const DailyDate& date, int candidate) {
    // A mix of the day and the candidate (one round of a 64-bit finaliser), so that
    // neighbouring days do not start from neighbouring seeds.
    std::uint64_t z = static_cast<std::uint64_t>(date.ToNumber()) * 1000003ull + static_cast<std::uint64_t>(candidate);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z ^ (z >> 32));
}

DailyStage DailyGenerator::Generate(const DailyDate& date, int candidate) {
    DailyStage out;
    out.date = date;
    out.candidate = candidate;
    Layout l(SeedOf(date, candidate), out);
    out.look = kLooks[static_cast<size_t>(l.roll(0, static_cast<int>(kLooks.size()) - 1))];
    l.f = l.roll(0, 1) == 0 ? 1 : -1;
    l.children.push_back(Json{{"template", "Prefab/Stage/Parts/Frame"}});
    l.children.push_back(Piece("Prefab/Character/Player_01", "Player", T(l.X(l.roll(-84, -64))), T(kGroundTop)));
    l.children.push_back(Ground());
    l.Terrain();
    l.Guards();
    l.Roof();
    l.Crates();
    l.Bystanders();
    l.Bomb();

    Json root{{"name", "Daily_" + date.ToString()},
              {"components", Json::array({Json{{"type", "Stage"}, {"player", "Player"}}})},
              {"children", l.children}};
    out.templateText = root.dump(1);
    return out;
}
