/*
 * Polls the fixtures on every update and calls the bound handlers once none remains. Start fills
 * an empty list from the children before Check may act.
 */
#include "engine/terrain/FixtureGroup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/DestructibleFixture.h"

namespace eng {

void FixtureGroup::Describe(Fields& f) {
    f("fixtures", fixtures);
    f("onAllFixturesRemoved", onAllFixturesRemoved);
}

void FixtureGroup::Start() {
    if (fixtures.empty())
        for (auto* fx : Owner()->GetComponentsInChildren<DestructibleFixture>(true)) fixtures.emplace_back(fx);
    started_ = true;
    Check();
}

void FixtureGroup::Update() {
    Check();
}

int FixtureGroup::Remaining() const {
    int n = 0;
    for (auto& fx : fixtures) n += fx && !fx->Removed();
    return n;
}

void FixtureGroup::Check() {
    // A list still empty after Start stays silent instead of counting as all removed.
    if (fired_ || !started_ || fixtures.empty() || Remaining() > 0) return;
    // Set before the handlers run, so one that calls Check again cannot fire them twice.
    fired_ = true;
    for (const auto& h : onAllFixturesRemoved) h.Invoke();
}

}  // namespace eng
