// The physics layer's cost over raw Box2D on a pile of 100 and of 1,000 bodies, and the cost of
// one crater with its collider rebuild on a 20 x 8 unit destructible ground.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 50.0f;
constexpr int kSteps = 250;  // five seconds: the pile falls, collides and settles

struct BodySpec {
    float x, y;
    bool circle;
    float size;
};

/// A pile of bodies ten rows deep (at 100 bodies; deeper and wider above), in a box just wide enough.
int Columns(int bodies) {
    return std::max(10, static_cast<int>(std::lround(10 * std::sqrt(bodies / 100.0))));
}

std::vector<BodySpec> Layout(int bodies) {
    std::vector<BodySpec> out;
    const int cols = Columns(bodies);
    for (int i = 0; i < bodies; ++i) {
        const int col = i % cols, row = i / cols;
        const bool circle = (i % 5) != 0;
        out.push_back(
            {-(cols - 1) * 0.5f + col * 1.0f + (row % 2) * 0.3f, 1.0f + row * 0.9f, circle, circle ? 0.25f : 0.4f});
    }
    return out;
}

/// Counts contacts, as a stage's components listen to them.
class Listener : public eng::Component {
    RH_COMPONENT(Listener)
public:
    int hits = 0;
    void OnCollisionEnter2D(const eng::Collision2D& c) override { hits += c.ContactCount(); }
    void OnCollisionExit2D(const eng::Collision2D&) override { ++hits; }
};

std::unique_ptr<eng::Engine> MakeEngine() {
    eng::EngineConfig cfg;
    cfg.contentDir = RH_CONTENT_DIR;
    cfg.headless = true;
    return std::make_unique<eng::Engine>(cfg);
}

void BuildLayerScene(eng::Engine& engine, int bodies) {
    auto& scene = engine.GetScene();
    auto wall = [&](glm::vec2 pos, glm::vec2 size) {
        auto* o = scene.CreateObject("Wall");
        o->GetTransform()->SetPosition(glm::vec3(pos, 0));
        o->AddComponent<eng::BoxCollider2D>()->SetSize(size);
    };
    const float half = Columns(bodies) * 0.5f + 1;
    wall({0, -0.5f}, {2 * half, 1});
    wall({-half, 5}, {1, 12});
    wall({half, 5}, {1, 12});
    for (const auto& b : Layout(bodies)) {
        auto* o = scene.CreateObject("Body");
        o->GetTransform()->SetPosition(glm::vec3(b.x, b.y, 0));
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        rb->SetUseAutoMass(true);
        rb->SetAngularDrag(0);
        if (b.circle)
            o->AddComponent<eng::CircleCollider2D>()->SetRadius(b.size);
        else
            o->AddComponent<eng::BoxCollider2D>()->SetSize(glm::vec2(b.size * 2));
        o->AddComponent<Listener>();
    }
    engine.FindSystem<eng::PhysicsWorld>()->Flush();
}

/// The raw world's side of Listener: a game on Box2D alone that wants its contacts
/// listens for them too, and a world with a listener costs Box2D more (pre- and
/// post-solve calls for every touching contact), so the two sides do the same work.
class RawListener final : public b2ContactListener {
public:
    int hits = 0;
    void BeginContact(b2Contact* c) override { hits += c->GetManifold()->pointCount; }
    void EndContact(b2Contact*) override { ++hits; }
};

struct RawWorld {
    RawListener listener;
    b2World world{b2Vec2(0, -9.81f)};
};

std::unique_ptr<RawWorld> BuildRawWorld(int bodies) {
    auto raw = std::make_unique<RawWorld>();
    b2World* world = &raw->world;
    world->SetContactListener(&raw->listener);
    auto wall = [&](b2Vec2 pos, b2Vec2 size) {
        b2BodyDef def;
        def.position = pos;
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    };
    const float half = Columns(bodies) * 0.5f + 1;
    wall({0, -0.5f}, {2 * half, 1});
    wall({-half, 5}, {1, 12});
    wall({half, 5}, {1, 12});
    for (const auto& b : Layout(bodies)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(b.x, b.y);
        def.angularDamping = 0;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = b.size;
        b2PolygonShape box;
        box.SetAsBox(b.size, b.size);
        b2FixtureDef fd;
        fd.shape = b.circle ? static_cast<const b2Shape*>(&circle) : &box;
        fd.density = 1;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    }
    return raw;
}

/// What Box2D was given to do at the end of a run: a layer that wakes bodies or keeps more
/// contacts than the raw world would be doing other work, not the same work slower.
struct Work {
    double touching = 0, awake = 0;
    void Add(const b2World& w) {
        for (const b2Contact* c = w.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
        for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    }
};

double RunLayer(int bodies, Work& work) {
    auto engine = MakeEngine();
    BuildLayerScene(*engine, bodies);
    auto* world = engine->FindSystem<eng::PhysicsWorld>();
    const auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) world->FixedStep(kDt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    work.Add(world->Impl().world);
    benchmark::DoNotOptimize(engine->GetScene().Roots().size());
    return s;
}

double RunRaw(int bodies, Work& work) {
    auto raw = BuildRawWorld(bodies);
    const auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) raw->world.Step(kDt, 8, 3);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    work.Add(raw->world);
    benchmark::DoNotOptimize(raw->listener.hits);
    return s;
}

// Both in one run, alternating, so the machine's state is shared by the two.
void BM_StageStep_LayerVsRawBox2D(benchmark::State& state) {
    double layer = 0, raw = 0;
    Work layerWork, rawWork;
    int runs = 0;
    for (auto _ : state) {
        layer += RunLayer(static_cast<int>(state.range(0)), layerWork);
        raw += RunRaw(static_cast<int>(state.range(0)), rawWork);
        ++runs;
    }
    const double steps = static_cast<double>(runs) * kSteps;
    state.counters["layer_us_per_step"] = layer / steps * 1e6;
    state.counters["raw_us_per_step"] = raw / steps * 1e6;
    state.counters["overhead_ratio"] = layer / raw;
    state.counters["layer_touching"] = layerWork.touching / runs;
    state.counters["raw_touching"] = rawWork.touching / runs;
    state.counters["layer_awake"] = layerWork.awake / runs;
    state.counters["raw_awake"] = rawWork.awake / runs;
}
BENCHMARK(BM_StageStep_LayerVsRawBox2D)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CraterStampWithColliderRebuild(benchmark::State& state) {
    auto engine = MakeEngine();
    auto* world = engine->FindSystem<eng::PhysicsWorld>();
    auto* o = engine->GetScene().CreateObject("Ground");
    auto* ground = o->AddComponent<eng::DestructibleSprite>();
    const float ppu = static_cast<float>(state.range(0));
    auto fresh = [&] {
        ground->SetMask(eng::AlphaMask(static_cast<int>(20 * ppu), static_cast<int>(8 * ppu), 255), ppu);
        world->Flush();
    };
    fresh();
    eng::StampSettings crater;
    crater.size = glm::vec2(1.5f);
    std::minstd_rand rng(7);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), y(-3.5f, 4.0f);
    std::vector<double> times, after, first, fiftieth;
    int sinceFresh = 0;
    for (auto _ : state) {
        if (++sinceFresh > 60) {
            state.PauseTiming();
            fresh();
            sinceFresh = 0;
            state.ResumeTiming();
        }
        const glm::vec2 at(x(rng), y(rng));
        const auto t0 = Clock::now();
        ground->Stamp(at, crater);
        world->Flush();
        const auto t1 = Clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
        // A crater's cost should not depend on how many came before it on the same ground.
        if (sinceFresh == 1) first.push_back(times.back());
        if (sinceFresh == 50) fiftieth.push_back(times.back());
        // The next step takes the new edges into the broad phase; timed apart, as its own figure.
        world->FixedStep(kDt);
        after.push_back(std::chrono::duration<double>(Clock::now() - t1).count());
    }
    std::sort(after.begin(), after.end());
    state.counters["next_step_median_ms"] = after.empty() ? 0 : after[after.size() / 2] * 1e3;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2] * 1e3;
    state.counters["p90_ms"] = times.empty() ? 0 : times[times.size() * 9 / 10] * 1e3;
    state.counters["loops"] = ground->LoopCount();
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2] * 1e3;
    };
    state.counters["first_ms"] = median(first);
    state.counters["fiftieth_ms"] = median(fiftieth);
}
BENCHMARK(BM_CraterStampWithColliderRebuild)->Arg(20)->Arg(32)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
