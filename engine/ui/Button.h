#pragma once
#include <functional>
#include <vector>

#include "engine/anim/Handlers.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// A button: a click calls the handlers bound in content (an object, the
/// handler's name and an integer argument) and any listeners added by code.
class Button : public Selectable, public IPointerClickHandler {
    RH_COMPONENT(Button)
public:
    std::vector<HandlerBinding> onClick;  ///< the handlers a tap calls, in order

    void Describe(Fields& f) override;
    void OnPointerClick(const PointerEventData& e) override;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    /// What a tap does, for code and tests.
    void Click();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace eng
