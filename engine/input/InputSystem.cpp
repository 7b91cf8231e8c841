/*
 * Collects pointer, wheel and key events in one queue as they arrive, then plays them into the
 * frame's touch and key lists when BeginFrame runs. Playback stops at an event that would hide an
 * earlier one, such as a release in the same frame as its press; that event and those behind it
 * wait for the next frame. A wheel turn is queued as a scripted two-finger pinch, which
 * CancelWheelGesture can withdraw in the frame it starts. The static Input functions read the
 * lists from the current system and give neutral answers when there is none.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace eng {

namespace {
InputSystem* g_current = nullptr;
constexpr float kWheelPinchStart = 100;  ///< pixels between the two fingers
constexpr float kWheelPinchStep = 30;    ///< pixels of spread per wheel step
}  // namespace

InputSystem::InputSystem() {
    // The newest system takes over from an earlier one, which is not restored when this one ends.
    g_current = this;
}
InputSystem::~InputSystem() {
    // An older system that ends after a newer one was made must leave the newer one in place.
    if (g_current == this) g_current = nullptr;
}
InputSystem* InputSystem::Current() {
    return g_current;
}

void InputSystem::PointerDown(glm::vec2 p, bool pinch) {
    // A second Down for a finger still listed would block BeginFrame at the head of the queue,
    // with the Up that could free it stuck behind. Presses while held are therefore dropped.
    if (held_) return;
    held_ = true;
    pinching_ = pinch;
    pinchCentre_ = p;
    mouse_ = p;
    Tell({Raw::Kind::Down, p});
    Push({Kind::Down, 0, p, KeyCode::Escape, false, pinch});
    if (pinch) Push({Kind::Down, 1, p, KeyCode::Escape, false, true});
}

void InputSystem::PointerMove(glm::vec2 p) {
    mouse_ = p;
    if (!held_) return;
    Tell({Raw::Kind::Move, p});
    Push({Kind::Move, 0, p});
    // The second finger is the pointer's reflection in the press point: with the centre at (100,
    // 100), a pointer at (130, 100) puts it at (70, 100).
    if (pinching_) Push({Kind::Move, 1, 2.0f * pinchCentre_ - p});
}

void InputSystem::PointerUp(glm::vec2 p) {
    mouse_ = p;
    if (!held_) return;
    held_ = false;
    Tell({Raw::Kind::Up, p});
    // This Move brings the finger to the release point, so the Up after it adds no movement of its
    // own.
    Push({Kind::Move, 0, p});
    Push({Kind::Up, 0, p});
    if (pinching_) Push({Kind::Up, 1, 2.0f * pinchCentre_ - p});
    // Cleared last, since the second finger's Up above depends on it.
    pinching_ = false;
}

void InputSystem::Wheel(float steps, glm::vec2 at) {
    // The gesture uses fingers 0 and 1 as the pointer does, so a turn during a press would queue a
    // Down for a finger already in use.
    if (held_ || steps == 0) return;
    // A short two-finger gesture over three frames: down, spread, up. Its
    // fingers are marked as a gesture: they zoom, and press nothing they land on.
    const int id = ++wheelCount_;
    // Half the gap between the fingers, before and after. One step goes from 50 to 65, a gap of
    // 100 to 130 pixels; minus four steps would give -10, and the floor of 1 keeps the fingers
    // from crossing.
    const float d0 = kWheelPinchStart * 0.5f, d1 = std::max(1.0f, d0 + steps * kWheelPinchStep * 0.5f);
    auto finger = [&](Kind kind, int f, glm::vec2 p) {
        Event e{kind, f, p};
        e.gesture = true;
        e.wheel = id;
        Push(e);
    };
    // Keeps the gesture out of a frame that has already played other events. At the start of a
    // frame a break is skipped, so it costs no empty frame.
    Push({Kind::FrameBreak});
    Event w{Kind::Wheel, 0, at};
    w.wheel = id;
    w.steps = steps;
    Push(w);
    finger(Kind::Down, 0, at - glm::vec2(d0, 0));
    finger(Kind::Down, 1, at + glm::vec2(d0, 0));
    Push({Kind::FrameBreak});
    finger(Kind::Move, 0, at - glm::vec2(d1, 0));
    finger(Kind::Move, 1, at + glm::vec2(d1, 0));
    Push({Kind::FrameBreak});
    finger(Kind::Up, 0, at - glm::vec2(d1, 0));
    finger(Kind::Up, 1, at + glm::vec2(d1, 0));
    Push({Kind::FrameBreak});
}

void InputSystem::CancelWheelGesture() {
    // Works just in the frame that took the wheel event. Later the fingers are past Began, and
    // their queued Ups are still needed to end them.
    if (wheelThisFrame_ == 0) return;
    const int id = wheelThisFrame_;
    std::erase_if(touches_, [](const Touch& t) { return t.gesture && t.phase == TouchPhase::Began; });
    // The gesture's frame breaks carry no wheel id and stay queued; with nothing played before
    // them, the next BeginFrame skips them.
    std::erase_if(queue_, [id](const Event& e) { return e.wheel == id; });
    wheelSteps_ = 0;
}

void InputSystem::KeyDown(KeyCode key, bool shift) {
    Tell({Raw::Kind::KeyDown, {}, key});
    Push({Kind::Key, 0, {}, key, shift});
}

void InputSystem::KeyUp(KeyCode key) {
    Tell({Raw::Kind::KeyUp, {}, key});
    Push({Kind::KeyRelease, 0, {}, key});
}

void InputSystem::ReleaseKeys() {
    // Queued rather than erased here, so the keys still read as held until BeginFrame plays the
    // releases.
    for (KeyCode k : held_keys_) Push({Kind::KeyRelease, 0, {}, k});
}

bool InputSystem::KeyHeld(KeyCode key) const {
    return std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end();
}

bool InputSystem::KeyDownThisFrame(KeyCode key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void InputSystem::BeginFrame() {
    keys_.clear();
    wheelSteps_ = 0;
    wheelThisFrame_ = 0;
    // Ended touches have been visible for a whole frame by now. They go before the queue is
    // played, which frees their finger ids for new presses.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    std::vector<int> changed;  // fingers that began or ended this frame
    bool consumedAny = false;
    // Leaving the loop without popping keeps the event at the front, so the order of events
    // survives into the next frame.
    while (!queue_.empty()) {
        const Event e = queue_.front();
        if (e.kind == Kind::FrameBreak) {
            queue_.pop_front();
            if (consumedAny) break;
            continue;
        }
        // Looked up afresh for each event, because adding a touch may move the others in memory.
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        const bool settled = std::find(changed.begin(), changed.end(), e.finger) != changed.end();
        if (e.kind == Kind::Wheel) {
            // One turn a frame: the next waits, so each scrolls or zooms by itself.
            if (wheelThisFrame_ != 0) break;
            wheelThisFrame_ = e.wheel;
            wheelSteps_ = e.steps;
            wheelAt_ = e.position;
        } else if (e.kind == Kind::Key) {
            // Pressed and released in the same frame: still seen as held this frame.
            if (KeyDownThisFrame(e.key) && !KeyHeld(e.key)) break;
            keys_.push_back(e.key);
            shift_ = e.shift;
            // A repeated press without a release counts as down this frame again, but the key is
            // listed as held once, so one release clears it.
            if (!KeyHeld(e.key)) held_keys_.push_back(e.key);
        } else if (e.kind == Kind::KeyRelease) {
            // A key seen down this frame stays held for it; it goes up the next.
            if (KeyDownThisFrame(e.key)) break;
            std::erase(held_keys_, e.key);
        } else if (e.kind == Kind::Down) {
            if (it != touches_.end() || settled) break;  // the finger ended this frame: wait a frame
            Touch t;
            t.fingerId = e.finger;
            t.position = t.pressPosition = e.position;
            t.phase = TouchPhase::Began;
            t.gesture = e.gesture;
            touches_.push_back(t);
            changed.push_back(e.finger);
        } else if (it != touches_.end()) {
            if (e.kind == Kind::Up && it->phase == TouchPhase::Began) break;  // show the press for one frame first
            // Several moves in a frame add up: x going 10, 14, 11 ends with a delta of 1.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            if (e.kind == Kind::Up) {
                it->phase = TouchPhase::Ended;
                changed.push_back(e.finger);
            } else if (it->phase != TouchPhase::Began && it->deltaPosition != glm::vec2(0)) {
                it->phase = TouchPhase::Moved;
            }
        }
        // A Move or Up whose finger has no touch also gets here and is dropped without effect.
        consumedAny = true;
        queue_.pop_front();
    }
    // Finger order keeps GetTouch's indices steady, whatever order the touches were added in.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

int Input::touchCount() {
    if (!g_current) return 0;
    return static_cast<int>(std::count_if(g_current->Touches().begin(), g_current->Touches().end(),
                                          [](const Touch& t) { return !t.overUI; }));
}

// Counts past touches over the UI just as touchCount does: with one over the UI followed by A and
// B, index 1 gives B. An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
    if (!g_current) return {};
    for (const auto& t : g_current->Touches()) {
        if (t.overUI) continue;
        if (index-- == 0) return t;
    }
    return {};
}

// Includes touches over the UI. The span looks into the system's own vector, so don't keep it past
// the next BeginFrame or CancelWheelGesture.
std::span<const Touch> Input::AllTouches() {
    if (!g_current) return {};
    return g_current->Touches();
}

bool Input::GetKeyDown(KeyCode key) {
    return g_current && g_current->KeyDownThisFrame(key);
}

bool Input::GetKey(KeyCode key) {
    return g_current && g_current->KeyHeld(key);
}

glm::vec2 Input::Stick() {
    return g_current ? g_current->Stick() : glm::vec2(0);
}

bool Input::ShiftHeld() {
    return g_current && g_current->ShiftHeld();
}

namespace {
// Indexed by the numeric value of KeyCode in both directions, so the order here must follow the
// enum.
constexpr const char* kKeyNames[] = {"Escape", "Space", "Return", "Left", "Right", "Up",  "Down", "W",
                                     "A",      "S",     "D",      "P",    "M",     "Tab", "F11"};
}  // namespace

const char* KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

// Ignores case, and leaves key untouched when no name matches.
bool KeyFromName(std::string_view name, KeyCode& key) {
    auto same = [](std::string_view a, std::string_view b) {
        // The sizes are compared first because std::equal reads as many characters from b as a
        // has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative values, which a plain char may hold.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (same(name, kKeyNames[i])) {
            key = static_cast<KeyCode>(i);
            return true;
        }
    return false;
}

glm::vec2 Input::mousePosition() {
    return g_current ? g_current->MousePosition() : glm::vec2(0);
}

}  // namespace eng
