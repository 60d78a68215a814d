#pragma once
#include <array>
#include <cstdint>

#include "engine/Math.h"

class IHoop;
namespace engine { class GameObject; }

// A bot that plays with taps only, as a person would: before each frame it
// reads the ball and the hoop it must pass and decides whether to tap. It
// also presses the menu's play button and takes up a second chance.
//
// It looks ahead. It replays the ball's flight (gravity, drag, a tap setting
// the velocity to the scroll speed and the flap force) against the ring's
// rims, pass area and miss area, including a sliding ring's motion, for a
// family of plans: "never tap again", and "hover at one of a few heights,
// then tap once more at step L (or a quick run of taps) and let the ball
// drop". It takes the plan that goes through the ring with the most room
// beside the rims, and keeps hovering safely above the hoop when no plan
// gets through yet. A plan is followed as long as the ball flies as
// predicted; any surprise (a rim, a new hoop) makes it plan again.
class Autopilot {
public:
    static constexpr long MIN_FRAMES_BETWEEN_TAPS = 4;
    static constexpr int MAX_STEPS = 360;  // six seconds of look-ahead

    // The ball and the rules of its flight.
    struct Flight {
        engine::Vec2 position, velocity;
        float gravity = -40;      // vertical acceleration
        float flapForce = 12.5f;  // vertical speed a tap gives
        float scrollSpeed = 4;    // horizontal speed a tap gives
        float drag = 0.05f;       // the body's linear drag
        float step = 1 / 60.0f;   // one physics step, one frame
        float radius = 0.5f;
        float groundY = -10;      // the ground's top face
        float ceilingY = 10;      // the ceiling's lower face
        // Challenge rules: gravity pulls toward y = 0 and a tap below it flaps down.
        bool gravityCentered = false;
        bool flapCentered = false;
        // Aim to graze a rim instead of passing clean (a level that wants plain passes).
        bool touchRim = false;
        // How far into the far rim it aims then: a graze at full skill; a
        // person hits it firmly, with room for misjudging the ball.
        float touchDepth = 0.06f;
    };

    // The hoop in play, as its colliders stand for the coming physics step.
    struct Ring {
        engine::Vec2 rims[2];
        float rimRadius = 0.13f;
        engine::Vec2 passCentre, passAxis, passUp;  // axis and up are unit vectors
        engine::Vec2 passHalfSize;                  // along axis, along up
        float missX = 1e9f, missHalfWidth = 0.2f;   // the miss area, standing across the view
        // A sliding ring moves by slide × (parameter change); the parameter
        // runs at `factor` per second and turns back past ±bound.
        bool slides = false;
        engine::Vec2 slide;
        float parameter = 0, factor = 0, bound = 0;
    };

    enum class Outcome { Pass, Ground, Ceiling, FromBelow, Missed, Under, TooLong };

    // One simulated course of action and where it leads.
    struct Plan {
        std::array<bool, MAX_STEPS> tapAt{};              // tap queued before step k
        std::array<engine::Vec2, MAX_STEPS> position{};   // ball after step k
        std::array<engine::Vec2, MAX_STEPS> velocity{};
        int length = 0;            // steps simulated
        Outcome outcome = Outcome::TooLong;
        float clearance = -1e9f;   // closest approach to a rim, ball surface to rim surface
        int firstTap = -1;
        // Planning again from any of the first `stable` steps, the ball
        // flying as predicted, would find nothing this plan does not know.
        int stable = 0;
        // Passes score their clearance; failures score below any pass.
        float Score() const;
        static float ScoreOf(Outcome outcome, float clearance);
        bool Passes() const { return outcome == Outcome::Pass; }
    };

    // Takes up a second chance when one is offered.
    bool acceptContinue = true;
    // 1 plays perfectly. Lower plays as a person does: it misjudges where
    // the ball is by more the less clearly it is drawn, it notices a
    // surprise (a rim knocking the ball off its course, the level's gravity,
    // flap or speed changing at a hoop) only a reaction time later, and its
    // taps come a little late by a varying number of frames.
    float skill = 1;
    // A person's reaction time at skill 0.75, in seconds; it grows as the
    // skill falls and is none at full skill.
    static constexpr float REACTION_MIN = 0.15f, REACTION_MAX = 0.25f;
    long ReactionFrames();
    void Seed(uint64_t seed) { random_ = uint32_t(seed * 2654435761u) | 1u; }
    // Forgets the run before: its plan, its misjudgement, a tap on its way.
    // A pooled hoop of the new run may be the very object of the old one.
    void StartOver();

    // Queues a press for the coming frame when the bot wants one: the menu's
    // play button, the continue offer, or a tap that flaps.
    void BeforeFrame(long frame);
    // Presses queued so far, taps and buttons alike.
    long taps() const { return taps_; }

    static constexpr int HOVER_HEIGHTS = 11;
    // Room for the plans compared while deciding.
    struct Workspace {
        Plan hover;
        std::array<std::array<bool, MAX_STEPS>, HOVER_HEIGHTS> hoverTaps{};
        std::array<int, HOVER_HEIGHTS> hoverLengths{};
    };

    // Plans the flight from `flight` through `ring`, `framesSinceTap` frames
    // after the last tap, and says whether to tap before the next step.
    // `chosen` receives the plan to follow (its first step is the coming
    // one): the best way through the ring, or, when none gets through yet,
    // the safe hover toward it.
    static bool Decide(const Flight& flight, const Ring& ring, long framesSinceTap, Plan& chosen, Workspace& work);
    // Reads a hoop's ring through its kind's entry in the kinds table: the
    // sizes from its ring geometry, the places from the hoop's parts, the
    // slide from the kind. False when the hoop has no parts to read.
    static bool ReadRing(const IHoop& hoop, Ring& ring);
    // The height the ball keeps while the hoop is still out of reach.
    static float HoverHeight(const Flight& flight, const Ring& ring);

private:
    engine::GameObject* ButtonToPress() const;
    bool WantsTap(long frame);

    // A person's play: the ball is seen with an error that grows as the
    // picture gets harder to read (hidden ball, pixels, a mirrored view).
    void Perceive(Flight& f, const IHoop* hoop);
    // The rules of the flight as the player has taken them in: a change is
    // noticed a reaction time after it happens.
    struct Rules {
        float gravity = 0, flapForce = 0, scrollSpeed = 0;
        bool gravityCentered = false, flapCentered = false;
        bool operator==(const Rules&) const = default;
    };
    void NoticeRules(Flight& f, long frame);
    bool rulesSeen_ = false;
    Rules seenRules_, comingRules_;
    long rulesNoticedAt_ = -1;  // when the coming rules are taken in, or -1
    // Until this frame the bot plays on as planned, not yet aware that the
    // ball left the plan's course.
    long surpriseNoticedAt_ = -1;
    uint32_t NextRandom();
    float Uniform() { return float(NextRandom() >> 8) / float(1u << 24); }
    uint32_t random_ = 0x2545F491u;
    const IHoop* perceivedHoop_ = nullptr;
    engine::Vec2 positionError_, velocityError_;
    long pendingTapFrame_ = -1;
    const IHoop* touchHoop_ = nullptr;
    int touchesAtHoop_ = 0;

    long lastTapFrame_ = -1000;
    long taps_ = 0;
    // The plan being followed, and from which frame.
    Plan plan_;
    Workspace work_;
    const IHoop* planHoop_ = nullptr;
    long planFrame_ = 0;
    long planStep_ = 0;   // physics steps when the plan was made
    long actedStep_ = 0;  // the plan's step last acted on
    bool hasPlan_ = false;
};
