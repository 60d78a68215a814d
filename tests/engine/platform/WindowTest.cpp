/*
 * Checks how the window turns SDL events into the engine's input, and where the data folder is
 * placed. A window test puts made-up events into SDL's queue, lets the window pump them, starts an
 * input frame and then reads pointers, wheels, keys, focus or typed text. That order matters,
 * because input is read after both the pump and the start of the frame. The window is 120 x 240
 * pixels and offscreen, and the expected positions follow from that size. The folder tests need no
 * window and work in temporary directories, which they remove again.
 */
#include <gtest/gtest.h>

// The window's own tests speak SDL to feed it platform events.
#include <SDL2/SDL.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Window.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

class WindowTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the window goes before the Runtime. Keep them in
    // this order.
    Runtime runtime;
    std::unique_ptr<Window> window;

    void SetUp() override {
        WindowOptions options;
        options.width = 120;
        options.height = 240;
        options.offscreen = true;
        // A machine that cannot open an offscreen window skips these tests instead of failing
        // them; after a skip in SetUp the test body does not run.
        try {
            window = std::make_unique<Window>(options);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window: " << e.what();
        }
        // Opening a window can queue events of its own. Dropping them here lets the tests count
        // exactly what they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // SDL copies the event into its queue, so a caller may change its struct and push it again. A
    // failed assertion leaves only this function, so the test itself carries on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Fits button events only; motion and wheel events use other parts of the SDL_Event union.
    // Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's mouse copy of a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Pumps the window and makes the events this frame's input.
    void Frame() {
        // The pump reports true until a quit arrives, so a test that pushes a quit has to call
        // PumpEvents itself.
        EXPECT_TRUE(window->PumpEvents());
        Input::BeginFrame();
    }
};

TEST_F(WindowTest, SizeAndContext) {
    EXPECT_EQ(window->drawableWidth(), 120);
    EXPECT_EQ(window->drawableHeight(), 240);
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 240);
    EXPECT_NE(window->GetProcAddress("glClear"), nullptr);
    EXPECT_FALSE(window->contextDescription().empty());
    EXPECT_FALSE(window->visible());
    // The new size has to reach Screen at once, with no frame run in between.
    window->SetSize(200, 100);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
}

TEST_F(WindowTest, LeftMouseButtonIsAPointerAndOtherButtonsAreNot) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, 31, 41));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 6, 6, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // a touch's mouse copy
    Frame();
    const auto& p = Input::Pointers();
    // Four events go in and two come out: the right button and the touch's copy are dropped.
    // Counting the copy would make one touch act twice.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].action, PointerAction::Down);
    EXPECT_EQ(p[0].event.screenPosition, Vec2(30, 40));
    EXPECT_EQ(p[0].event.pointerId, 0);
    EXPECT_EQ(p[1].action, PointerAction::Up);
}

TEST_F(WindowTest, TouchesArePointersInPixelsWithTheirOwnIds) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Push(e);
    e.tfinger.fingerId = 78;
    // SDL gives finger positions as fractions of the window, so (0.5, 0.25) becomes 0.5 * 120 = 60
    // and 0.25 * 240 = 60 pixels.
    Push(e);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 77;
    Push(e);
    Frame();
    const auto& p = Input::Pointers();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].event.screenPosition, Vec2(60, 60));
    // Pointer ids are the engine's own numbers, not SDL's: the mouse is 0, finger 77 becomes 1 and
    // finger 78 becomes 2. The release of 77 must carry id 1 again, so that it ends the right
    // press.
    EXPECT_EQ(p[0].event.pointerId, 1);
    EXPECT_TRUE(p[0].event.aimed);
    EXPECT_EQ(p[1].event.pointerId, 2);
    EXPECT_EQ(p[2].action, PointerAction::Up);
    EXPECT_EQ(p[2].event.pointerId, 1);
}

TEST_F(WindowTest, MovesWhileHeldAndWheelTurnsAreReported) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 50;
    Push(motion);  // no button held: only hovering
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.y = 70;
    Push(motion);
    motion.motion.which = SDL_TOUCH_MOUSEID;  // a touch's mouse copy
    Push(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.fingerId = 5;  // never put down here: ignored
    Push(finger);
    // The same finger now goes down, so from here on its motion counts.
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    wheel.wheel.mouseX = 40;
    wheel.wheel.mouseY = 80;
    Push(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling turns the other way
    Push(wheel);
    Frame();
    const auto& p = Input::Pointers();
    // The mouse move with the button held, the finger's press and the finger's move remain. The
    // hover, the touch's mouse copy and the motion before the press are left out.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].action, PointerAction::Move);
    EXPECT_EQ(p[0].event.screenPosition, Vec2(30, 70));
    EXPECT_EQ(p[0].event.pointerId, 0);
    EXPECT_EQ(p[1].action, PointerAction::Down);
    EXPECT_EQ(p[2].action, PointerAction::Move);
    EXPECT_EQ(p[2].event.pointerId, p[1].event.pointerId);
    EXPECT_EQ(p[2].event.screenPosition, Vec2(60, 60));
    const auto& w = Input::Wheels();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].screenPosition, Vec2(40, 80));
    // The flipped flag reverses the sign, so two events that both carry -2 arrive as -2 and 2.
    EXPECT_EQ(w[0].notches, -2);
    EXPECT_EQ(w[1].notches, 2);
}

TEST_F(WindowTest, SpaceAndControllerAAreTapsAtTheCentre) {
    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Push(Key(SDL_KEYDOWN, SDLK_SPACE, true));  // held: no second press
    Push(Key(SDL_KEYUP, SDLK_SPACE));
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(button);
    button.type = SDL_CONTROLLERBUTTONUP;
    Push(button);
    Frame();
    const auto& p = Input::Pointers();
    // Space and the controller button each give a press and a release. The repeat adds nothing, or
    // a held key would tap over and over. The centre of 120 x 240 is (60, 120).
    ASSERT_EQ(p.size(), 4u);
    for (const auto& pointer : p) {
        EXPECT_EQ(pointer.event.screenPosition, Vec2(60, 120));
        EXPECT_FALSE(pointer.event.aimed) << "a key or a button has no place on the screen";
    }
    EXPECT_EQ(p[0].action, PointerAction::Down);
    EXPECT_EQ(p[1].action, PointerAction::Up);
    EXPECT_EQ(p[2].action, PointerAction::Down);
    EXPECT_EQ(p[3].action, PointerAction::Up);
    // A Space that has become a tap is not reported as a key as well.
    EXPECT_FALSE(Input::GetKeyDown("Space"));
}

TEST_F(WindowTest, EscapeKeysAndFocusAreReported) {
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::FocusLost());
    EXPECT_TRUE(Input::Pointers().empty());

    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Frame();
    // A key press lasts for one input frame; with no new event it is gone in the next.
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::FocusGained());

    SDL_Event back{};
    // Being sent to the background counts as losing focus, even without a window event.
    back.type = SDL_APP_WILLENTERBACKGROUND;
    Push(back);
    Frame();
    EXPECT_TRUE(Input::FocusLost());
}

TEST_F(WindowTest, VibrationWithoutAControllerIsOnlyCounted) {
    // The test compares with the count at its start, so earlier vibrations do not matter.
    uint64_t before = Haptics::Count();
    Haptics::Vibrate();
    EXPECT_EQ(Haptics::Count(), before + 1);
    window.reset();  // the rumble goes with the window
    // Vibrating must still work and count once the window that provided the rumble is gone.
    Haptics::Vibrate();
    EXPECT_EQ(Haptics::Count(), before + 2);
}

TEST_F(WindowTest, TypingGoesToAFocusedTextFieldOnly) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xc3\xa9");
    Push(text);
    Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Frame();
    // No field has focus, so both the text and the Backspace are dropped and not saved up for a
    // field focused later.
    EXPECT_TRUE(TextInput::Take().empty());

    GameObject* o = GameObject::Create("Field");
    o->AddComponent<UiRect>();
    auto& field = o->AddComponent<UiInputField>();
    field.Focus();
    Frame();  // the window notices the focus and turns typing on
    Push(text);
    Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Push(Key(SDL_KEYUP, SDLK_SPACE));
    Push(Key(SDL_KEYDOWN, SDLK_RETURN));
    Frame();
    std::vector<TextInputEvent> typed = TextInput::Take();
    // Five events give three entries: the text, Backspace and Submit. The Space key adds none,
    // because typed characters arrive as SDL_TEXTINPUT and not as key presses.
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].text, "h\xc3\xa9");
    EXPECT_TRUE(typed[1].isEdit);
    EXPECT_EQ(typed[1].edit, TextEdit::Backspace);
    EXPECT_EQ(typed[2].edit, TextEdit::Submit);
    EXPECT_TRUE(Input::Pointers().empty());  // Space typed, no tap

    field.Unfocus();
    // The window needs a frame to notice that the focus is gone; only then does Space act as a tap
    // again. It is pressed but not released, hence one pointer.
    Frame();
    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Frame();
    EXPECT_EQ(Input::Pointers().size(), 1u);
}

TEST_F(WindowTest, QuitEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Called directly because Frame expects the pump to go on.
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_TRUE(window->quitRequested());
}

TEST(DataFolderTest, OverrideIsCreatedAndEndsWithASeparator) {
    // The process id keeps test runs at the same time apart. Neither this folder nor the nested
    // one is created here, so DataFolder has to make the whole path.
    auto base = std::filesystem::temp_directory_path() / ("skyloop-data-" + std::to_string(getpid()));
    std::string path = DataFolder((base / "nested").string());
    EXPECT_EQ(path, (base / "nested").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove_all(base);
}

TEST(DataFolderTest, DefaultFollowsXdgDataHome) {
    auto base = std::filesystem::temp_directory_path() / ("skyloop-xdg-" + std::to_string(getpid()));
    const char* old = getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    std::string path = DataFolder();
    // The variable is put back before the checks, and one that was not set is removed again, since
    // an empty value is not the same as none.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path, (base / "skyloop").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove_all(base);
}

}  // namespace
