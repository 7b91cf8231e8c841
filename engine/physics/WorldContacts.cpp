// Contact pairs: Box2D's contacts and the layer's own overlaps counted per
// pair of colliders, and turned into begin and end events once a step.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Layers.h"

namespace eng {

// The same key for either order of arguments: ids 7 and 3 both ways give 3 in the high half and 7
// in the low half. ForgetPairs and KindChanged rely on the halves to find one collider's pairs.
std::uint64_t PhysicsWorldImpl::Key(const Collider2D* a, const Collider2D* b) {
    auto ia = static_cast<std::uint32_t>(a->GetInstanceID()), ib = static_cast<std::uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

PairState& PhysicsWorldImpl::Pair(Collider2D* a, Collider2D* b) {
    // The stored a and b follow the ids, not Box2D's fixture order, so BeginContact has to compare
    // before it stores a direction.
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    auto& st = pairs[Key(a, b)];
    if (!st.a) {
        st.a = a;
        st.b = b;
    }
    return st;
}

void PhysicsWorldImpl::Queue(std::uint64_t key, PairState& st) {
    // A pair stands in the list once however many of its fixtures touch or part; ProcessCandidates
    // clears the flag.
    if (st.queued) return;
    st.queued = true;
    candidates.push_back(key);
}

bool PhysicsWorldImpl::LayersCollide(const Collider2D* a, const Collider2D* b) const {
    // Each layer has a row of 32 bits, one for each other layer; masking with 31 keeps both the
    // index and the shift in range.
    return (collisionMask[a->layer_ & 31] >> (b->layer_ & 31)) & 1u;
}

// Applies the pending layer pairs to the collision mask. With keepUnknown, names that do not
// resolve yet wait for a later call; without it they are logged and dropped.
void PhysicsWorldImpl::ResolveIgnores(bool keepUnknown) {
    auto layerOf = [](const std::string& v) {
        // A value made only of digits is a layer number, anything else a layer name.
        if (!v.empty() && std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::stoi(v);
        return Layers::NameToLayer(v);
    };
    std::vector<std::pair<std::string, std::string>> unknown;
    for (auto& [x, y] : pendingIgnores) {
        const int a = layerOf(x), b = layerOf(y);
        // A number such as 40 parses well but has no row in the mask, so it counts as unknown.
        if (a < 0 || a >= 32 || b < 0 || b >= 32) {
            if (keepUnknown)
                unknown.emplace_back(x, y);
            else
                Log::Error("Config/Physics.json: ignoreLayerCollisions: unknown layer in [{}, {}]", x, y);
            continue;
        }
        // Both directions are cleared to keep the mask symmetric: for layers 3 and 5, row 3 loses
        // bit 5 and row 5 loses bit 3.
        collisionMask[a] &= ~(1u << b);
        collisionMask[b] &= ~(1u << a);
    }
    pendingIgnores = std::move(unknown);
    RefilterAll();
}

// Box2D does not ask the filter again about existing contacts until a fixture is refiltered, so a
// changed mask would otherwise miss pairs already in contact.
void PhysicsWorldImpl::RefilterAll() {
    for (auto* c : colliders)
        for (auto& part : c->parts_)
            for (auto* f : part) f->Refilter();
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    // A fixture without a collider meets everything here, while Accepts hides it from queries.
    if (!a || !b) return true;
    return LayersCollide(a, b);
}

bool PhysicsWorldImpl::Accepts(const b2Fixture* f, unsigned layerMask) const {
    const Collider2D* c = ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !queriesHitTriggers) return false;
    // Bit n stands for layer n, so a mask of 8 lets only layer 3 through.
    return (layerMask >> (c->layer_ & 31)) & 1u;
}

b2Vec2 PhysicsWorldImpl::OwnVelocityAt(b2Body* body, const b2Vec2& point) {
    // A kinematic body carried by its transform (a flying fist, an animated door)
    // has no velocity of its own, as in the engines the game's content was made
    // for: a contact sees only the velocity code gave it, so the fist knocks by
    // its blast, not by its sweep.
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer);
    if (rb && rb->driven_) {
        // The spin adds its share at the point: 2 radians per second at an offset of (1, 0) adds
        // (0, 2).
        const b2Vec2 r = point - body->GetWorldCenter();
        const b2Vec2 v = ToB2(rb->userVelocity_);
        return v + b2Cross(rb->userAngular_, r);
    }
    return body->GetLinearVelocityFromWorldPoint(point);
}

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const std::uint64_t key = Key(ca, cb);
    PairState& st = Pair(ca, cb);
    // Counts touching fixture pairs, so a collider of several pieces begins once, with the first.
    // A pair the layer's own test already holds as touching does not begin again.
    if (st.count++ == 0 && !st.manual) {
        st.began = true;
        st.hasPoint = false;
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor() &&
            contact->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            const b2Vec2 point = wm.points[0];
            const b2Vec2 va = OwnVelocityAt(contact->GetFixtureA()->GetBody(), point);
            const b2Vec2 vb = OwnVelocityAt(contact->GetFixtureB()->GetBody(), point);
            // Box2D's normal points from fixture A to fixture B. The stored one points from st.a
            // to st.b, and relVel is b's velocity less a's, so both turn round when the orders
            // differ.
            const bool flip = st.a.get() != ca;
            st.hasPoint = true;
            st.point = ToGlm(point);
            st.normal = flip ? -ToGlm(wm.normal) : ToGlm(wm.normal);
            st.relVel = flip ? ToGlm(va - vb) : ToGlm(vb - va);
        }
    }
    Queue(key, st);
}

void PhysicsWorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Box2D enables the contact again at its next update, so this is repeated every step. The
    // touch is still counted and reported.
    if (!Pushes(contact->GetFixtureA()) || !Pushes(contact->GetFixtureB())) contact->SetEnabled(false);
}

void PhysicsWorldImpl::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    auto it = pairs.find(Key(ca, cb));
    // ForgetPairs may have erased the pair already.
    if (it == pairs.end()) return;
    if (it->second.count > 0) --it->second.count;
    // The pair stays in the map, since ProcessCandidates still needs it to send the end event.
    Queue(it->first, it->second);
}

void PhysicsWorldImpl::ForgetPairs(Collider2D* c) {
    const auto id = static_cast<std::uint32_t>(c->GetInstanceID());
    for (auto it = pairs.begin(); it != pairs.end();) {
        if ((it->first >> 32) != id && (it->first & 0xFFFFFFFFu) != id) {
            ++it;
            continue;
        }
        PairState& st = it->second;
        // The pair is about to go, so its end event is sent here. One that was never reported goes
        // silently, and a key left in candidates is skipped later.
        if (st.reported) {
            ContactEvent e;
            e.begin = false;
            e.trigger = st.reportedTrigger;
            e.a = st.a;
            e.b = st.b;
            events.push_back(std::move(e));
        }
        it = pairs.erase(it);
    }
}

void PhysicsWorldImpl::KindChanged(Collider2D* c) {
    // A touch the layer's own test found goes on touching: it ends as what it was and
    // begins as what it is now at the next processing, which may be this very dispatch.
    // (Box2D's own contacts end and begin again with the rebuilt fixtures.)
    const auto id = static_cast<std::uint32_t>(c->GetInstanceID());
    for (auto& [key, st] : pairs)
        if (st.manual && ((key >> 32) == id || (key & 0xFFFFFFFFu) == id)) Queue(key, st);
}

namespace {
void Emit(std::vector<ContactEvent>& events, const PairState& st, bool begin, bool trigger) {
    ContactEvent e;
    e.begin = begin;
    e.trigger = trigger;
    e.a = st.a;
    e.b = st.b;
    // End events carry no contact point, normal or velocity.
    if (begin) {
        e.hasPoint = st.hasPoint;
        e.point = st.point;
        e.normal = st.normal;
        e.relVel = st.relVel;
    }
    events.push_back(std::move(e));
}
}  // namespace

void PhysicsWorldImpl::ProcessCandidates() {
    // Taken out first, so a pair queued from here on lands in a fresh list for the next call.
    auto list = std::move(candidates);
    candidates.clear();
    for (auto key : list) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        PairState& st = it->second;
        st.queued = false;
        Collider2D* a = st.a.get();
        Collider2D* b = st.b.get();
        if (!a || !b) {
            pairs.erase(it);
            continue;
        }
        const bool touching = st.count > 0 || st.manual;
        const bool trigger = a->isTrigger || b->isTrigger;
        // A change between solid and trigger while touching sends an end of the old kind and, just
        // below, a begin of the new kind in the same pass.
        if (st.reported && (!touching || trigger != st.reportedTrigger)) {
            Emit(events, st, false, st.reportedTrigger);
            st.reported = false;
        }
        if (touching && !st.reported) {
            Emit(events, st, true, trigger);
            st.reported = true;
            st.reportedTrigger = trigger;
        } else if (!touching && st.began && !st.reported) {
            // Touched and parted within one step: it still happened.
            Emit(events, st, true, trigger);
            Emit(events, st, false, trigger);
        }
        st.began = false;
        // Touching pairs stay, so a later parting can find what was reported; parted ones leave
        // the map.
        if (!touching && !st.reported) pairs.erase(it);
    }
}

}  // namespace eng
