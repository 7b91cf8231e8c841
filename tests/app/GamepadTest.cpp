/*
 * Feeds hand-built SDL controller events to a gamepad object and checks what the game sees through
 * the engine's input state. Each event goes in through Handle, and the frames run after it let the
 * booted game act on it, so the order is event, then frames, then check. One engine serves the
 * whole test, from the opening of play through a clear of stage 1-1 to the pad's removal.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Gamepad.h"
#include "engine/runtime/Window.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/UserDataManager.h"
#include "game/top/GameBoot.h"
#include "tests/support/TestEngine.h"

namespace {
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
SDL_Event Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}
void RunFor(eng::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Frame(eng::Engine::kHeadlessFrame);
}
}  // namespace

// The controller's events as SDL delivers them, with no device needed.
TEST(Gamepad, TheStickAimsAndSteersALaunchesAndAPulledPadLetsGo) {
    const auto data = test::PlayerDataDir("gamepad");
    SingletonRegistry::ResetAll();
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        cfg.realClock = eng::OffscreenClock();
        eng::Engine engine(cfg);
        BootGame(engine);
        eng::Screen::SetSize(540, 960);
        auto* input = engine.FindSystem<eng::InputSystem>();
        eng::Gamepad pad(*input);
        RunFor(engine, 5.5);

        // A stick barely off centre does not count; pushed right it aims there.
        auto e = Axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);
        EXPECT_TRUE(pad.Handle(&e));
        e = Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // up, as SDL has it
        pad.Handle(&e);
        // SDL counts up as negative, so the sign is flipped on the way: -32767 arrives as +1.
        EXPECT_FLOAT_EQ(eng::Input::Stick().y, 1.0f);
        // The vertical axis goes back to zero first, or the push to the right would aim
        // diagonally.
        e = Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        pad.Handle(&e);
        e = Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        pad.Handle(&e);
        RunFor(engine, 0.1);
        e = Button(SDL_CONTROLLER_BUTTON_A, true);
        pad.Handle(&e);
        RunFor(engine, 0.1);
        e = Button(SDL_CONTROLLER_BUTTON_A, false);
        pad.Handle(&e);
        RunFor(engine, 5);
        EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 3);

        // B comes as Escape; a pad pulled out while held lets everything go.
        e = Button(SDL_CONTROLLER_BUTTON_B, true);
        pad.Handle(&e);
        RunFor(engine, 1.0 / 60);
        EXPECT_TRUE(eng::Input::BackPressed());
        SDL_Event gone{};
        gone.type = SDL_CONTROLLERDEVICEREMOVED;
        gone.cdevice.which = 12345;
        EXPECT_TRUE(pad.Handle(&gone));
        RunFor(engine, 2.0 / 60);
        EXPECT_EQ(eng::Input::Stick(), glm::vec2(0));
        EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Escape));

        // An event that is not the controller's must come back as not handled.
        SDL_Event other{};
        other.type = SDL_KEYDOWN;
        EXPECT_FALSE(pad.Handle(&other));
        engine.ApplicationQuit();
    }
    SingletonRegistry::ResetAll();
}
