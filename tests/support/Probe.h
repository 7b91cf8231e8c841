#pragma once
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace test {

/// Records its lifecycle calls as "name:Hook" into a shared journal.
class Probe : public eng::Component {
    RH_COMPONENT(Probe)
public:
    static std::vector<std::string>& Journal();
    std::string label = "probe";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
};

/// Journal entries whose hook is one of the given ones, in order.
std::vector<std::string> JournalOf(std::initializer_list<const char*> hooks);

}  // namespace test
