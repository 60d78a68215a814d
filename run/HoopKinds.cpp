/*
 * Holds the table of hoop kinds and answers lookups, pool filling and height limits from it. Rows
 * are indexed by Id, so their order must match the enum, as must the columns of the height caps.
 */
#include "run/HoopKinds.h"

#include "run/LateralHoop.h"
#include "run/StaticHoop.h"
#include "run/VerticalHoop.h"
#include "run/WTFHoop.h"

const std::array<HoopKind, HoopKind::COUNT>& HoopKind::All() {
    //                                             next: static vertical lateral wtf
    static const std::array<HoopKind, COUNT> kinds{{
        {"static", [] () -> IHoop& { return StaticHoop::Get(); }, 6.5f, {7, 5, 6, 7}},
        {"vertical", [] () -> IHoop& { return VerticalHoop::Get(); }, 4.5f, {6, 4, 5, 6}, false,
         HoopKind::Slide::SliderY},
        {"lateral", [] () -> IHoop& { return LateralHoop::Get(); }, 6.5f, {6, 4, 5, 6}, false,
         HoopKind::Slide::SliderX},
        {"wtf", [] () -> IHoop& { return WTFHoop::Get(); }, 0, {9, 9, 9, 9}, true},
    }};
    return kinds;
}

// The match is exact, and an unknown name gives null, which callers must check.
const HoopKind* HoopKind::Find(std::string_view name) {
    for (const HoopKind& k : All())
        if (k.name == name) return &k;
    return nullptr;
}

void HoopKind::ReserveEach(size_t count) {
    StaticHoop::Reserve(count);
    VerticalHoop::Reserve(count);
    LateralHoop::Reserve(count);
    WTFHoop::Reserve(count);
}

float IHoop::GetNextMaxHeight(const IHoop* next) const {
    const HoopKind& kind = HoopKind::Of(Kind());
    // Without a next hoop the static column applies. A vertical hoop at height 2 followed by a
    // lateral one allows 2 + 5 = 7.
    float cap = kind.nextCap[next ? next->Kind() : HoopKind::Static];
    return kind.absoluteCap ? cap : GetPosition().y + cap;
}
