#pragma once
#include <array>
#include <string_view>

class IHoop;

// Every kind of hoop in one table: its name in the level file, the pool it
// comes from, and the height limits the endless layout keeps. The endless
// spawner, the level layout, the level checks and the bot all read it, so a
// new kind is one entry here (and its template in the scenes).
struct HoopKind {
    enum Id { Static, Vertical, Lateral, Wtf, COUNT };

    std::string_view name;
    IHoop& (*get)();
    // The endless layout draws a height up to this, scaled by the table.
    float maxHeight;
    // How far above this hoop the next one may sit, by the next one's kind;
    // an absolute ceiling instead when `absoluteCap` is set.
    std::array<float, COUNT> nextCap;
    bool absoluteCap = false;

    static const std::array<HoopKind, COUNT>& All();
    static const HoopKind& Of(Id id) { return All()[id]; }
    // The kind a level file names, or null when it names none.
    static const HoopKind* Find(std::string_view name);
};
