#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/Autopilot.h"
#include "core/AbstractHoop.h"
#include "run/HoopKinds.h"
#include "run/IHoop.h"
#include "tests/helpers/GameHarness.h"

namespace {

// Every kind's hoop, built by its template, is read by the bot as the kinds
// table says its ring is: a kind whose template, table entry or reading
// disagree shows up here rather than as a bot that misses its rings.
TEST(HoopKindRingTest, TheBotReadsEveryKindsRingAsTheTableDescribesIt) {
    GameHarness game(3);
    std::set<std::string> names;
    for (const HoopKind& kind : HoopKind::All()) {
        SCOPED_TRACE(std::string(kind.name));
        EXPECT_TRUE(names.insert(std::string(kind.name)).second) << "two kinds share a name";
        EXPECT_EQ(HoopKind::Find(kind.name), &kind);

        AbstractHoop layout;
        layout.type = std::string(kind.name);
        layout.width = 1.2f;
        layout.bound = 1.5f;
        layout.speed = 2.5f;
        layout.startPosition = 0;
        layout.startDirection = "up";
        IHoop& hoop = kind.get();
        EXPECT_EQ(&HoopKind::Of(hoop.Kind()), &kind);
        hoop.SetFromAbstract(layout);
        hoop.SetPosition({20, 1, 0});

        Autopilot::Ring ring;
        ASSERT_TRUE(Autopilot::ReadRing(hoop, ring));
        const RingGeometry& g = kind.ring;
        // Distances and sizes only: a wtf ring turns as it wobbles.
        EXPECT_NEAR((ring.rims[1] - ring.rims[0]).Length(), 2 * g.rimHalfSpan * layout.width, 1e-4f);
        EXPECT_NEAR(ring.rimRadius, g.rimRadius * layout.width, 1e-5f);
        EXPECT_NEAR(ring.passHalfSize.x, g.OpeningWidth() * layout.width / 2, 1e-5f);
        EXPECT_NEAR(ring.passHalfSize.y, g.passAreaHeight / 2, 1e-5f);
        engine::Vec2 middle = (ring.rims[0] + ring.rims[1]) * 0.5f;
        EXPECT_NEAR((ring.passCentre - middle).Length(), 0, 1e-4f);
        EXPECT_NEAR(ring.missHalfWidth, g.missAreaWidth / 2, 1e-5f);
        EXPECT_GT(ring.missX, ring.passCentre.x) << "the miss area stands beyond the ring";

        EXPECT_EQ(ring.slides, kind.slide != HoopKind::Slide::None);
        if (ring.slides) {
            engine::Vec2 along = kind.slide == HoopKind::Slide::SliderX ? engine::Vec2{1, 0} : engine::Vec2{0, 1};
            EXPECT_NEAR(ring.slide.x, along.x, 1e-5f);
            EXPECT_NEAR(ring.slide.y, along.y, 1e-5f);
            EXPECT_FLOAT_EQ(ring.bound, layout.bound);
            EXPECT_FLOAT_EQ(ring.factor, layout.speed);
        }
        hoop.Disable();
    }
}

}  // namespace
