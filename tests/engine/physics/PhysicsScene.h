/*
 * Gives physics tests a headless engine to fill with bodies and step by hand, and a component that
 * records the contacts its object receives. A test creates objects through Ball, Box or Object,
 * adds a ContactLog to the ones it watches, advances time with Steps and then compares what was
 * recorded. The engine calls the log's handlers while it steps, so the entries are read once Steps
 * has returned.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestEngine.h"

namespace test {

/// Writes down every contact its object receives.
class ContactLog : public eng::Component {
    RH_COMPONENT(ContactLog)
public:
    struct Entry {
        std::string what;   ///< "enter", "exit", "trigger-enter", "trigger-exit"
        std::string other;  ///< the other object's name
        eng::Collision2D collision;
    };
    std::vector<Entry> entries;
    std::function<void(const eng::Collision2D&)> onEnter;
    std::function<void(eng::Collider2D*)> onTrigger;

    int Count(const std::string& what) const {
        int n = 0;
        // Each comparison adds 0 or 1, and the whole string must match, so counting "enter" leaves
        // out "trigger-enter".
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    std::vector<std::string> Sequence() const {
        std::vector<std::string> s;
        for (auto& e : entries) s.push_back(e.what + ":" + e.other);
        return s;
    }
    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        // The entry is stored before the hook runs, so contacts that the hook itself sets off are
        // recorded after this one and the sequence keeps its order.
        entries.push_back({"enter", c.gameObject->Name(), c});
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const eng::Collision2D& c) override { entries.push_back({"exit", c.gameObject->Name(), c}); }
    void OnTriggerEnter2D(eng::Collider2D* other) override {
        // A trigger callback brings only the other collider, so the collision of this entry stays
        // default-made and tells nothing about the contact.
        entries.push_back({"trigger-enter", other->Owner()->Name(), {}});
        if (onTrigger) onTrigger(other);
    }
    void OnTriggerExit2D(eng::Collider2D* other) override {
        entries.push_back({"trigger-exit", other->Owner()->Name(), {}});
    }
};

/// A headless engine with helpers to put bodies in its scene.
struct PhysicsScene {
    explicit PhysicsScene(const std::string& name, std::filesystem::path content = {}) : te(name, std::move(content)) {}
    TestEngine te;
    eng::Scene& scene() { return te->GetScene(); }

    eng::SceneObject* Object(const std::string& name, glm::vec2 pos, eng::SceneObject* parent = nullptr) {
        auto* o = scene().CreateObject(name, parent);
        o->GetTransform()->SetPosition(glm::vec3(pos, 0));
        return o;
    }
    eng::Rigidbody2D* Body(eng::SceneObject* o, eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    eng::CircleCollider2D* Ball(const std::string& name, glm::vec2 pos, float radius,
                                eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
        auto* o = Object(name, pos);
        Body(o, type);
        auto* c = o->AddComponent<eng::CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    // Adds no Rigidbody2D, unlike Ball. A test that needs a box with a body calls Body on the
    // collider's owner afterwards.
    eng::BoxCollider2D* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, bool trigger = false) {
        auto* o = Object(name, pos);
        auto* c = o->AddComponent<eng::BoxCollider2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    /// Steps of 1/50 s, one frame each.
    void Steps(int n) { te->RunFrames(n, 1.0f / 50.0f); }
};

}  // namespace test
