/*
 * Keeps frame, fixed-step and real time for an engine, and answers the static reads from the
 * instance constructed last. BeginFrame advances the scaled and unscaled totals. BeginFixedStep
 * switches DeltaTime and TimeSinceStart to fixed time until EndFixedSteps switches them back.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {
Time* g_current = nullptr;
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Time::Time(Clock realClock) : clock_(realClock ? std::move(realClock) : Clock(SteadySeconds)) {
    clockStart_ = clock_();
    g_current = this;
}

Time::~Time() {
    // A newer instance may have taken over as current, and destroying an older one must not unset
    // it.
    if (g_current == this) g_current = nullptr;
}

double Time::Real() const {
    return clock_() - clockStart_;
}

void Time::BeginFrame(float unscaledDt) {
    ++frameCount;
    // Clamped before scaling, so with the default maximum a 2 s stall adds 1/3 s to unscaledTime
    // and, at a timeScale of 0.5, 1/6 s to time.
    unscaledDeltaTime = std::min(unscaledDt, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
}

void Time::BeginFixedStep() {
    inFixedStep = true;
    fixedTime += fixedDeltaTime;
}

void Time::EndFixedSteps() {
    inFixedStep = false;
}

float Time::DeltaTime() {
    if (!g_current) return 0;
    return g_current->inFixedStep ? g_current->fixedDeltaTime : g_current->deltaTime;
}
float Time::UnscaledDeltaTime() {
    return g_current ? g_current->unscaledDeltaTime : 0;
}
float Time::FixedDeltaTime() {
    return g_current ? g_current->fixedDeltaTime : 0.02f;
}
float Time::TimeSinceStart() {
    if (!g_current) return 0;
    return static_cast<float>(g_current->inFixedStep ? g_current->fixedTime : g_current->time);
}
float Time::UnscaledTime() {
    return g_current ? static_cast<float>(g_current->unscaledTime) : 0;
}
double Time::RealtimeSinceStartup() {
    return g_current ? g_current->Real() : 0;
}
long long Time::FrameCount() {
    return g_current ? g_current->frameCount : 0;
}
float Time::TimeScale() {
    return g_current ? g_current->timeScale : 1;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which pauses game time instead of running it backwards.
    if (g_current) g_current->timeScale = std::max(0.0f, scale);
}

}  // namespace eng
