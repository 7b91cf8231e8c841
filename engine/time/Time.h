#pragma once
#include <functional>

namespace eng {

/// Frame time of the running engine. Static reads go to the current engine's
/// clock, so game code can simply write Time::DeltaTime().
class Time {
public:
    using Clock = std::function<double()>;  ///< real seconds, monotonic

    explicit Time(Clock realClock = {});
    ~Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // Static reads of the current engine's time.
    static float DeltaTime();  ///< fixed delta inside fixed updates
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeSinceStart();  ///< game seconds (scaled)
    static float UnscaledTime();
    static double RealtimeSinceStartup();
    static long long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);

    // Instance side, driven by the engine.
    double Real() const;
    void BeginFrame(float unscaledDt);
    void BeginFixedStep();
    void EndFixedSteps();

    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 50.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a long stall does not flood fixed steps
    long long frameCount = 0;
    bool inFixedStep = false;

private:
    Clock clock_;
    double clockStart_ = 0;
};

}  // namespace eng
