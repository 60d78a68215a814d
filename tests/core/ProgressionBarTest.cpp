/*
 * Checks the progress bar's colour ramp, label and fill shape. SetValue turns a value and a
 * maximum into a rate, which decides the colour and, depending on the design, either the fill
 * amount or the size and position of the fill's rectangle. The fixture builds a small canvas by
 * hand and keeps pointers to the fill and label, so the tests read the result straight from the
 * widgets.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "core/ProgressionBar.h"

using engine::Color;
using engine::GameObject;

namespace {

// Compares channel by channel, so a failure names the channel. The expected colours are rounded to
// four decimals, hence the tolerance.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4);
    EXPECT_NEAR(actual.g, expected.g, 1e-4);
    EXPECT_NEAR(actual.b, expected.b, 1e-4);
    EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

constexpr Color ORANGE{0.9059f, 0.6118f, 0.1294f, 1};
constexpr Color YELLOW{0.8902f, 0.9137f, 0.3059f, 1};
constexpr Color GREEN{0.4667f, 0.9137f, 0.3098f, 1};
constexpr Color CYAN{0, 1, 1, 1};

TEST(ProgressionBarColorTest, RampRunsOrangeYellowGreenAndAFullBarIsCyan) {
    struct Case { float rate; Color expected; };
    // Each band covers half of the range. A rate of 0.25 is 0.25 / 0.5 = 0.5 of the way from
    // orange to yellow, and 0.999 is (0.999 - 0.5) / 0.5 = 0.998 of the way from yellow to green.
    // At 1 the colour jumps to cyan without blending.
    const Case cases[] = {
        {-1, ORANGE},                              // clamped to the first colour
        {0, ORANGE},
        {0.25f, engine::Lerp(ORANGE, YELLOW, 0.5f)},
        {0.5f, YELLOW},                            // second band, parameter 0
        {0.75f, engine::Lerp(YELLOW, GREEN, 0.5f)},
        {0.999f, engine::Lerp(YELLOW, GREEN, 0.998f)},
        {1, CYAN},
        {3, CYAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ExpectColor(ProgressionBar::SampleColor(c.rate), c.expected);
    }
}

class ProgressionBarTest : public ::testing::Test {
protected:
    // A 600 x 100 bar with a centred fill and a label.
    ProgressionBar& MakeBar(bool newDesign) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* o = GameObject::Create("Bar", canvas);
        o->AddComponent<engine::UiRect>().sizeDelta = {600, 100};
        GameObject* f = GameObject::Create("Fill", o);
        auto& fillRect = f->AddComponent<engine::UiRect>();
        fillRect.sizeDelta = {600, 80};
        // The offset of 3 and the height of 80 differ from the bar's own values, so a resize that
        // touched them would be noticed.
        fillRect.anchoredPosition = {0, 3};
        fill = &f->AddComponent<engine::UiImage>();
        label = &GameObject::Create("Amount", o)->AddComponent<engine::UiText>();
        // Holds back the creation steps until EndConstruction, so the bar finds its fill, label
        // and design already set when its own step runs.
        runtime.BeginConstruction();
        auto& bar = o->AddComponent<ProgressionBar>();
        bar.fill = fill;
        bar.amount = label;
        bar.isNewDesign = newDesign;
        runtime.EndConstruction();
        return bar;
    }
    engine::UiRect& FillRect() { return *fill->gameObject().GetComponent<engine::UiRect>(); }

    engine::Runtime runtime;
    engine::UiImage* fill = nullptr;
    engine::UiText* label = nullptr;
};

TEST_F(ProgressionBarTest, NothingDoneHidesTheFill) {
    auto& bar = MakeBar(false);
    // A negative value counts as 0, in the label as well.
    for (int value : {0, -4}) {
        bar.SetValue(value, 20);
        EXPECT_FALSE(fill->enabled());
        EXPECT_EQ(label->text, "0 / 20");
    }
    // The fill has to come back after having been hidden, since the same bar is updated many
    // times.
    bar.SetValue(1, 20);
    EXPECT_TRUE(fill->enabled());
    EXPECT_EQ(label->text, "1 / 20");
}

TEST_F(ProgressionBarTest, ValuesAboveTheMaximumShowAFullCyanBar) {
    auto& bar = MakeBar(true);
    // The value is cut to the maximum before use, so the label reads 20 and the rate is exactly 1.
    bar.SetValue(25, 20);
    EXPECT_EQ(label->text, "20 / 20");
    ExpectColor(fill->color, CYAN);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
}

TEST_F(ProgressionBarTest, HalfwayIsExactlyYellow) {
    auto& bar = MakeBar(true);
    // 10 / 20 gives a rate of 0.5, where the second colour band starts.
    bar.SetValue(10, 20);
    ExpectColor(fill->color, YELLOW);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    EXPECT_EQ(label->text, "10 / 20");
}

TEST_F(ProgressionBarTest, CapsuleGrowsFromARoundCapAtTheLeftEnd) {
    auto& bar = MakeBar(false);
    // W = 600, H = 100, h = 250: x = rate * 250 - 250, width = 100 + rate * 500.
    struct Case { int value; float x, width; };
    // Here h is (600 - 100) / 2 = 250. The left edge stays at -300: for 10 of 20 it is -125 - 350
    // / 2, and for 1 of 20 it is -237.5 - 125 / 2. Only the right end moves.
    for (Case c : {Case{1, -237.5f, 125}, Case{10, -125, 350}, Case{20, 0, 600}}) {
        SCOPED_TRACE(c.value);
        bar.SetValue(c.value, 20);
        EXPECT_NEAR(FillRect().anchoredPosition.x, c.x, 1e-3);
        EXPECT_NEAR(FillRect().size().x, c.width, 1e-3);
        EXPECT_FLOAT_EQ(FillRect().anchoredPosition.y, 3);  // the height and y stay
        EXPECT_NEAR(FillRect().size().y, 80, 1e-3);
        EXPECT_FLOAT_EQ(fill->fillAmount, 1);  // only the new design fills partly
    }
}

}  // namespace
