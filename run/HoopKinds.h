#pragma once
#include <array>
#include <cstddef>
#include <string_view>

class IHoop;

// The ring of a hoop at net width 1 (the net's width scales it across): its
// rims, the pass area across the opening between them, which a ball leaving
// downward passes, and the miss area beside the hoop, standing across the
// whole view. The template builds the ring from it, the bot flies the ball
// through it.
struct RingGeometry {
    float rimHalfSpan = 1.3f;  // rim centres at ±this along the ring
    float rimRadius = 0.13f;
    float passAreaHeight = 0.3f;
    float missAreaWidth = 0.4f;
    float missAreaHeight = 80;
    float OpeningWidth() const { return 2 * (rimHalfSpan - rimRadius); }
};

// Every kind of hoop in one table: its name in the level file, the pool it
// comes from (the template named after its class), the height limits the
// endless layout keeps, its ring and how the ring moves. The endless
// spawner, the level layout, the level checks, the templates and the bot
// all read it, so a new kind is one entry here (and its template in the
// scenes).
struct HoopKind {
    enum Id { Static, Vertical, Lateral, Wtf, COUNT };
    // A sliding ring runs along its slider's x axis (across the view) or y
    // axis (up and down at the ring's tilt); the rail is drawn along it.
    enum class Slide { None, SliderX, SliderY };

    std::string_view name;
    IHoop& (*get)();
    // The endless layout draws a height up to this, scaled by the table.
    float maxHeight;
    // How far above this hoop the next one may sit, by the next one's kind;
    // an absolute ceiling instead when `absoluteCap` is set.
    std::array<float, COUNT> nextCap;
    bool absoluteCap = false;
    Slide slide = Slide::None;
    RingGeometry ring{};

    // The rail picture's angle in the slider: it stands upright at 0.
    float RailAngle() const { return slide == Slide::SliderX ? 90.0f : 0.0f; }

    static const std::array<HoopKind, COUNT>& All();
    static const HoopKind& Of(Id id) { return All()[id]; }
    // The kind a level file names, or null when it names none.
    static const HoopKind* Find(std::string_view name);
    // Fills every kind's pool up to `count` instances.
    static void ReserveEach(size_t count);
};
