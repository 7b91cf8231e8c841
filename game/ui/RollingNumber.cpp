/*
 * Counts a number text from one value to another over a set time. PlayToTime stores both ends and
 * starts Roll, a routine that moves a local value each frame and writes it through Show, which
 * groups the digits. One routine handle is kept, so a new roll or StopAt ends the running one
 * first.
 */
#include "game/ui/RollingNumber.h"

#include <cmath>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

void RollingNumber::Describe(eng::Fields& f) {
    f("m_numberText", m_numberText);
    f("m_During", m_During);
}

void RollingNumber::Awake() {
    if (!m_numberText) m_numberText = Owner()->GetComponent<eng::Text>();
}

std::string RollingNumber::Grouped(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 12345 gets one at i = 2,
        // giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void RollingNumber::Show(float value) {
    if (auto* t = m_numberText.get()) t->SetText(Grouped(static_cast<long long>(value)));
}

void RollingNumber::PlayToTime(int current, int next) {
    m_currentValue = static_cast<float>(current);
    m_nextValue = static_cast<float>(next);
    if (!Owner()->ActiveInHierarchy()) return;
    StopRoutine(roll);
    roll = StartRoutine(Roll());
}

void RollingNumber::StopAt(int value) {
    StopRoutine(roll);
    rolling = false;
    m_currentValue = m_nextValue = static_cast<float>(value);
    Show(m_currentValue);
}

eng::Routine RollingNumber::Roll() {
    rolling = true;
    const float target = m_nextValue;
    float value = m_currentValue;
    const float distance = std::fabs(m_currentValue - m_nextValue);
    float timeLeft = m_During;
    co_await eng::NextFrame{};
    for (;;) {
        const float dt = eng::Time::DeltaTime();
        if (value != target) {
            // From 0 to 100 in 1 s, a 0.25 s frame moves 25. A zero duration takes the whole
            // distance at once instead of dividing by zero.
            const float step = m_During > 0 ? distance * dt / m_During : distance;
            if (std::fabs(value - target) < step)
                value = target;
            else
                value += value < target ? step : -step;
        }
        Show(value);
        if (timeLeft < 0) {
            // Lands on the exact target, whatever rounding the steps left.
            Show(target);
            break;
        }
        timeLeft -= dt;
        co_await eng::NextFrame{};
    }
    rolling = false;
}
