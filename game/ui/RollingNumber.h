#pragma once
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

/// Rolls a number text linearly from one value to another.
class RollingNumber : public eng::Component {
    RH_COMPONENT(RollingNumber)
public:
    void Describe(eng::Fields& f) override;
    void Awake() override;

    /// Starts a roll from current to next; an inactive object keeps its text.
    void PlayToTime(int current, int next);
    bool IsRolling() const { return rolling; }
    /// Ends any roll and shows the value.
    void StopAt(int value);

    /// "1234567" as "1,234,567".
    static std::string Grouped(long long value);

    /// the text that shows the number (this object's own when unset)
    eng::Ref<eng::Text> m_numberText;
    float m_During = 1;  ///< seconds a roll lasts
    float m_currentValue = 0;
    float m_nextValue = 0;

private:
    eng::Routine Roll();
    void Show(float value);
    eng::RoutineHandle roll;
    bool rolling = false;
};
