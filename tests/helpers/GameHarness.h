#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Neuron.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/ui/UiEventSystem.h"
#include "run/MinMaxParameter.h"

// The whole game built in-process and driven frame by frame, headless.
class GameHarness {
public:
    struct Event {
        Neuron::Event event;
        int swish;
        GameOverType type;
        App::State state;
        long frame;
        Challenge* challenge;  // of a NewGame
    };

    // `difficulty` replaces the shipped table when given.
    explicit GameHarness(uint64_t seed = 1, std::optional<std::vector<MinMaxParameter>> difficulty = std::nullopt);
    ~GameHarness();

    void Tick(int frames = 1);
    void Tap();  // a press at the centre of the screen in the next frame
    // A press and release on the widget at `path` (e.g. "MenuPage/MainMenuPage/Play")
    // in the next frame; false when there is no such widget.
    bool Click(const std::string& path);
    // A finger put down at `from` (window pixels), moved to `to` in `frames`
    // even steps, a frame each, held still there `hold` frames and lifted.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10, int hold = 0);
    // Waits for the menu to come to rest, presses its play button and runs
    // that frame: the new run then waits for its first press.
    void PressPlay();
    // Closes the new-skin pages shown over the menu, one after another;
    // returns how many were closed.
    int CloseSkinAnnouncements();
    // After a failure that may be continued: waits for the second-chance
    // offer and declines it with a press on its page (or, with no video to
    // offer, waits for the run to end by itself).
    void DeclineContinue();

    // The ring of the hoop the ball must pass next (static hoops only), or null.
    engine::GameObject* CurrentRing() const;
    void PutBall(engine::Vec2 at, engine::Vec2 velocity);
    // Drops the ball into the current hoop, `offset` from its centre, and
    // runs until it has passed; false if it did not pass.
    bool Drop(float offset = 0);
    // Flaps heard so far (each flap plays the flap sound once).
    int FlapSounds() const;
    // Plays of every sound source using this clip.
    int PlaysOf(const std::string& clip) const;
    // Ticks until the predicate holds or `maxFrames` pass; returns whether it held.
    template <class F>
    bool TickUntil(F&& predicate, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            Tick();
        }
        return predicate();
    }

    int Count(Neuron::Event e) const;
    std::vector<int> Passes() const;  // swish values, in order
    std::vector<Event> events;
    engine::Runtime runtime;
    engine::UiEventSystem interfaceInput;

    // A difficulty table entry that always gives `value`.
    static MinMaxParameter Fixed(const std::string& name, float value);
    // Flat, wide, static hoops: every drop is decided by where the ball is put.
    static std::vector<MinMaxParameter> FlatWideStaticHoops();
    static std::vector<MinMaxParameter> ShippedTableWith(const std::vector<MinMaxParameter>& overrides);
};
