// The scroll view through the real event system: a 400 unit window onto ten
// rows of buttons, 100 units each, over a button that fills the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiClip.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiScrollView.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

constexpr int ROWS = 10;
// MAX is the largest offset the list can rest at: 1000 units of rows less the 400 the window shows
// leaves 600.
constexpr float ROW = 100, VIEW = 400, MAX = ROWS * ROW - VIEW;
// Rows are opaque red so that the drawing test can pick their quads out of the queue by colour.
constexpr Color ROW_COLOR{1, 0, 0, 1};

// Builds the scene anew for each test: the canvas holds Behind and List, List holds Rows, and Rows
// holds the ten buttons. Input goes in through the queue and takes effect in the next Tick, so a
// test queues, ticks and then reads the list's offset and the click counters.
class UiScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);  // one window pixel per canvas unit
        canvas = &uitest::MakeCanvas("Canvas");
        GameObject* root = &canvas->gameObject();
        // Behind comes before the list so that it lies beneath it; its counter shows which presses
        // got past the list.
        Button(uitest::MakeFullPanel(root, "Behind"), behind);
        GameObject* viewport = uitest::MakePanel(root, "List", {0, 0}, {VIEW, VIEW});
        // The image is invisible but still gives hit testing something to find in the gaps between
        // rows.
        viewport->GetComponent<UiImage>()->color = Color::Clear();
        viewport->AddComponent<UiClip>();
        GameObject* content = uitest::MakeWidget(viewport, "Rows", {0, 0}, {VIEW, ROWS * ROW});
        for (int k = 0; k < ROWS; ++k) {
            GameObject* row = uitest::MakePanel(content, "Row" + std::to_string(k), {0, 0}, {380, 90});
            auto* rect = row->GetComponent<UiRect>();
            // Rows hang from the top of the content with y pointing up, so row 0 has its centre at
            // -50 and row 9 at -950. At 90 high in a pitch of 100, row k begins 5 units below k *
            // 100.
            rect->SetAnchors({0.5f, 1}, {0.5f, 1});
            rect->anchoredPosition = {0, -(k + 0.5f) * ROW};
            row->GetComponent<UiImage>()->color = ROW_COLOR;
            Button(row, clicks[k]);
            rows.push_back(row);
        }
        list = &viewport->AddComponent<UiScrollView>();
        list->content = content->GetComponent<UiRect>();
        // One frame runs before the test body, so that it starts from a scene that has already
        // been updated.
        Tick();
    }

    // The listener keeps a reference to the counter, so the counter must outlive the button; the
    // fixture's own fields do.
    void Button(GameObject* o, int& counter) {
        o->AddComponent<UiButton>().onClick.AddListener([&counter] { ++counter; });
    }
    // Zero frames is allowed and does nothing, which Drag relies on when it has no hold.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Tick(1.0f / 60.0f);
    }
    // The limit of 600 frames, ten seconds of game time, keeps a list that does not come to rest
    // from hanging the test; the checks after it then fail instead.
    void Settle() {
        for (int i = 0; i < 600 && list->IsMoving(); ++i) Tick();
    }
    // The position holds for this moment: rows move with the list, so it has to be read again
    // after a scroll.
    static Vec2 CentreOf(GameObject* o) { return o->GetComponent<UiRect>()->ScreenCenter(); }
    Vec2 ListCentre() const { return CentreOf(&list->gameObject()); }
    int Clicks() const {
        int n = 0;
        for (int c : clicks) n += c;
        return n;
    }

    // Down at `from`, `steps` moves a frame apart to from + by, then `hold`
    // frames still; returns the offset just before the finger lifts there.
    float Drag(Vec2 from, Vec2 by, int steps, int hold = 0, int pointer = 0) {
        // The press gets a frame of its own, so it has reached the button before the first move
        // arrives.
        Input::QueuePointer(PointerAction::Down, from, pointer);
        Tick();
        // With steps at 0 no move is queued, and the release is the first event to tell how far
        // the finger went.
        for (int i = 1; i <= steps; ++i) {
            Input::QueuePointer(PointerAction::Move, from + by * (float(i) / float(steps)), pointer);
            Tick();
        }
        // Holding still lets the measured speed die away, so that the release does not turn into a
        // fling.
        Tick(hold);
        // Read before the release is queued, because the release can itself scroll: in the case
        // without moves this is 0 although the list ends at 60.
        float before = list->offset();
        Input::QueuePointer(PointerAction::Up, from + by, pointer);
        Tick();
        return before;
    }

    // The runtime is declared first, so it is built before the event system and destroyed after
    // it.
    Runtime runtime;
    UiEventSystem events;
    Canvas* canvas = nullptr;
    UiScrollView* list = nullptr;
    std::vector<GameObject*> rows;
    int clicks[ROWS] = {};
    int behind = 0;
};

TEST_F(UiScrollViewTest, DragsScrollTapsPressAndTheEndsHoldOrSpringBack) {
    struct Case {
        const char* name;
        bool elastic;
        float start;       // offset before the press
        float dy;          // the finger's way down the screen, pixels
        int steps;         // moves reported (0: only the release is far from the press)
        float whileHeld;   // offset just before the finger lifts
        float settled;     // offset once the list is still
        int clicks;        // on the row the press began on
    };
    // The expected lag comes from the view's own formula, so the table stays right if that formula
    // is retuned.
    const float band = UiScrollView::RubberBand(300, VIEW);
    // The offset grows as the finger moves up, so it is start minus dy: 300 with 120 down gives
    // 180. Once a drag has begun its whole way counts, the threshold included, which is why 30 up
    // gives 30.
    const Case cases[] = {
        {"a drag up scrolls by the finger's way", true, 0, -150, 6, 150, 150, 0},
        {"a drag down scrolls back", true, 300, 120, 6, 180, 180, 0},
        {"past the top it lags behind and springs back", true, 0, 300, 6, -band, 0, 0},
        {"past the bottom likewise", true, MAX, -300, 6, MAX + band, MAX, 0},
        {"without elastic it stops dead at the top", false, 0, 300, 6, 0, 0, 0},
        {"and at the bottom", false, MAX, -300, 6, MAX, MAX, 0},
        {"a wobble under the threshold is still a tap", true, 0, -10, 3, 0, 0, 1},
        {"just past the threshold it is a drag", true, 0, -30, 3, 30, 30, 0},
        {"a far release with no moves between is a drag", true, 0, -60, 0, 0, 60, 0},
    };
    // The two short cases need the threshold between their 10 and 30 pixels, or they would not
    // fall on either side of it.
    ASSERT_LT(10, UiEventSystem::dragThreshold());
    ASSERT_GT(30, UiEventSystem::dragThreshold());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->elastic = c.elastic;
        list->ScrollTo(c.start);
        for (int& n : clicks) n = 0;
        behind = 0;
        // The press begins on row 2 wherever the list is.
        GameObject* pressed = rows[size_t(c.start / ROW) + 2];
        // The starts are whole rows, so the press lands 250 units below the window's top each
        // time: from 300 it is on row 5, whose centre is 550 down the content.
        float held = Drag(CentreOf(pressed), {0, c.dy}, c.steps, 30);
        EXPECT_NEAR(held, c.whileHeld, 0.5f);
        Settle();
        EXPECT_NEAR(list->offset(), c.settled, 0.5f);
        // The sum over all rows also catches a click that went to another row than the pressed
        // one.
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_EQ(behind, 0);
        EXPECT_FALSE(pressed->GetComponent<UiButton>()->pressed());
    }
}

TEST_F(UiScrollViewTest, ADragTakesThePressFromTheButtonAtOnce) {
    GameObject* row = rows[1];
    Input::QueuePointer(PointerAction::Down, CentreOf(row));
    Tick();
    EXPECT_TRUE(row->GetComponent<UiButton>()->pressed());
    // A move of 40 pixels is past the drag threshold, which the table test holds below 30.
    Input::QueuePointer(PointerAction::Move, CentreOf(row) + Vec2{0, -40});
    Tick();
    EXPECT_FALSE(row->GetComponent<UiButton>()->pressed()) << "the button lets go while the finger still moves";
    // The event system has to forget the press as well, or the release could still become a click.
    EXPECT_EQ(events.pressedBy(0), nullptr);
    EXPECT_TRUE(list->IsDragging());
    // Back over the button and lifted: still a drag, no click.
    Input::QueuePointer(PointerAction::Move, CentreOf(row));
    // The row's centre is read after the row has moved with the list, so the release really is
    // over the button, where a press still held would count as a click.
    Input::QueuePointer(PointerAction::Up, CentreOf(row));
    Tick();
    EXPECT_EQ(clicks[1], 0);
    EXPECT_FALSE(list->IsDragging());
}

TEST_F(UiScrollViewTest, AFlingGlidesOnSlowsDownAndStops) {
    // 120 pixels in 4 frames is 30 a frame, about 1800 units a second, far above the 500 asked for
    // below.
    Drag(ListCentre(), {0, -120}, 4);  // lifted while still moving fast
    float lifted = list->offset();
    // More than the 120 dragged, because the glide already moves the list in the frame of the
    // release.
    EXPECT_GT(lifted, 120);
    float speed = list->velocity();
    EXPECT_GT(speed, 500);
    Tick(10);
    // Ten frames are a sixth of a second, in which even 500 units a second would cover 83; asking
    // for 50 leaves room for slowing down.
    EXPECT_GT(list->offset(), lifted + 50);
    EXPECT_LT(list->velocity(), speed);
    Settle();
    // Settle also returns when its frames run out, so this shows that the list did come to rest.
    EXPECT_FALSE(list->IsMoving());
    EXPECT_GT(list->offset(), lifted + 100);
    EXPECT_LE(list->offset(), MAX);

    // A finger put down stops a glide where it is.
    list->ScrollTo(0);
    Drag(ListCentre(), {0, -120}, 4);
    Tick(3);
    Input::QueuePointer(PointerAction::Down, ListCentre() + Vec2{0, 50});
    // The 30 pixels from 50 to 80 make this a drag in the same frame, and the offset noted below
    // already includes them.
    Input::QueuePointer(PointerAction::Move, ListCentre() + Vec2{0, 80});
    Tick();
    float caught = list->offset();
    // The finger stays down for these frames, in which a glide still running would carry the list
    // on.
    Tick(20);
    EXPECT_NEAR(list->offset(), caught, 0.5f);
    Input::QueuePointer(PointerAction::Up, ListCentre() + Vec2{0, 80});
    Tick();
}

TEST_F(UiScrollViewTest, WheelTurnsScrollByTheirStepWithinTheEnds) {
    list->wheelStep = 120;
    struct Turn {
        float notches;
        float offset;
    };
    // Rolling towards the player shows what is below.
    const Turn turns[] = {{-1, 120}, {-1.5f, 300}, {-10, MAX}, {2, MAX - 240}, {20, 0}};
    // The turns build on each other: 120, then 120 + 180 = 300, then 1500 held at 600, then 600 -
    // 240 = 360, and at last far below 0, held at 0. One frame is enough for each.
    for (const Turn& t : turns) {
        Input::QueueWheel(ListCentre(), t.notches);
        Tick();
        EXPECT_NEAR(list->offset(), t.offset, 0.01f) << t.notches;
    }
    // Over something else, the list stays put.
    Input::QueueWheel({20, 20}, -3);
    Tick();
    // The last turn left the list at 0, and three notches down would have taken it to 360, so a
    // turn that reached it would show.
    EXPECT_EQ(list->offset(), 0);
    EXPECT_EQ(Clicks() + behind, 0);
}

TEST_F(UiScrollViewTest, OnlyTheVisiblePartOfARowIsPressedAndDrawn) {
    // At the top the window shows rows 0 to 3: row 6 lies below it, over the
    // button behind.
    EXPECT_TRUE(events.IsReachable(*rows[3]));
    EXPECT_FALSE(events.IsReachable(*rows[6]));
    // The click aims at row 6's centre, 250 units below the window's bottom; the clip keeps the
    // row from taking it, so it falls to the button behind.
    UiEventSystem::ClickAt(*rows[6]);
    Tick();
    EXPECT_EQ(clicks[6], 0);
    EXPECT_EQ(behind, 1);

    // 50 down, row 4 shows its top half.
    list->ScrollTo(50);
    Rect window = list->gameObject().GetComponent<UiRect>()->ScreenRect();
    float bottom = window.y + window.h;
    Vec2 x = CentreOf(rows[4]);
    struct Press {
        float y;
        int row4, behind;
    };
    // Row 4 spans 405 to 495 in the content, so at offset 50 its middle lies on the window's
    // bottom edge. Both presses are inside its rectangle, but the clip cuts off the lower one.
    for (Press p : {Press{bottom - 10, 1, 0}, Press{bottom + 10, 0, 1}}) {
        clicks[4] = behind = 0;
        Input::QueuePointer(PointerAction::Down, {x.x, p.y});
        Input::QueuePointer(PointerAction::Up, {x.x, p.y});
        Tick();
        EXPECT_EQ(clicks[4], p.row4) << p.y;
        EXPECT_EQ(behind, p.behind) << p.y;
    }

    // Drawn: rows 0 (its lower half) to 4 (its upper half); the two cut by
    // the window's edge are clipped to it, the three inside are not.
    RenderQueue queue;
    canvas->Draw(queue);
    // The window's edges fall on whole pixels here, so the casts to int lose nothing.
    RectInt pixels{int(window.x), int(window.y), int(window.w), int(window.h)};
    int drawn = 0, cut = 0;
    for (const Quad& q : queue.overlay()) {
        if (!(q.color == ROW_COLOR)) continue;
        ++drawn;
        Rect box = Rect::Bounds(q.corners);
        // Each queued row must overlap the window, so row 5, which begins 55 units below its
        // bottom edge, may not be in the queue.
        EXPECT_LT(box.y, window.y + window.h);
        EXPECT_GT(box.y + box.h, window.y);
        bool across = box.y < window.y || box.y + box.h > window.y + window.h;
        EXPECT_EQ(q.clipped, across);
        if (q.clipped) {
            ++cut;
            EXPECT_EQ(q.clip, pixels);
        }
    }
    EXPECT_EQ(drawn, 5);
    EXPECT_EQ(cut, 2);
}

TEST_F(UiScrollViewTest, ShowingAChildPutsItsTopBelowTheWindowsTop) {
    struct Case {
        int row;
        float margin, offset;
    };
    // The offset is the row's top less the margin, kept within the ends: row 5 gives 505 - 20 =
    // 485, row 1 gives 105 - 80 = 25, and row 9 would give 905 but stops at 600.
    const Case cases[] = {{0, 0, 5}, {5, 20, 5 * ROW + 5 - 20}, {9, 0, MAX}, {1, 80, 25}};
    for (const Case& c : cases) {
        // Starting from the middle makes the list move up for some rows and down for others.
        list->ScrollTo(300);
        list->ScrollToShow(*rows[size_t(c.row)]->GetComponent<UiRect>(), c.margin);
        EXPECT_NEAR(list->offset(), c.offset, 0.01f) << "row " << c.row;
    }
}

TEST_F(UiScrollViewTest, TheBarAndTheEdgeShadesShowWhereTheWindowIs) {
    GameObject* viewport = &list->gameObject();
    // The bar and shades are children of the window, not of the content, so they do not scroll
    // away with the rows.
    GameObject* bar = uitest::MakePanel(viewport, "Bar", {0, 0}, {8, 10});
    GameObject* top = uitest::MakePanel(viewport, "Top", {0, 0}, {VIEW, 40});
    GameObject* bottom = uitest::MakePanel(viewport, "Bottom", {0, 0}, {VIEW, 40});
    list->indicator = bar->GetComponent<UiRect>();
    list->topEdge = top->GetComponent<UiImage>();
    list->bottomEdge = bottom->GetComponent<UiImage>();
    list->edgeFadeDistance = 40;
    struct Case {
        float offset, barY, topAlpha, bottomAlpha;
    };
    // The bar is 400 * 400 / 1000 = 160 high and runs down 240 units.
    const Case cases[] = {{0, 0, 0, 1}, {20, -8, 0.5f, 1}, {300, -120, 1, 1}, {MAX, -240, 1, 0}};
    // The bar stands at -240 * offset / 600, so 20 gives -8. Each shade's opacity is the distance
    // to its end over 40, at most 1: 20 from the top gives 0.5. ScrollTo updates them at once,
    // without a frame.
    for (const Case& c : cases) {
        list->ScrollTo(c.offset);
        EXPECT_NEAR(bar->GetComponent<UiRect>()->size().y, 160, 0.01f);
        EXPECT_NEAR(bar->GetComponent<UiRect>()->anchoredPosition.y, c.barY, 0.01f) << c.offset;
        EXPECT_NEAR(top->GetComponent<UiImage>()->color.a, c.topAlpha, 0.01f) << c.offset;
        EXPECT_NEAR(bottom->GetComponent<UiImage>()->color.a, c.bottomAlpha, 0.01f) << c.offset;
    }
    // Everything fits: no bar.
    list->content->sizeDelta.y = 300;
    list->ScrollTo(0);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(UiScrollViewTest, ASecondFingerDoesNotTakeTheDragOver) {
    Vec2 a = ListCentre(), b = ListCentre() + Vec2{100, 0};
    Input::QueuePointer(PointerAction::Down, a, 1);
    Input::QueuePointer(PointerAction::Move, a + Vec2{0, -100}, 1);
    Tick();
    Input::QueuePointer(PointerAction::Down, b, 2);
    Input::QueuePointer(PointerAction::Move, b + Vec2{0, -200}, 2);
    Tick();
    // Had the second finger's 200 pixels counted, the offset would be well past 100.
    EXPECT_NEAR(list->offset(), 100, 0.5f);
    Input::QueuePointer(PointerAction::Up, b + Vec2{0, -200}, 2);
    Input::QueuePointer(PointerAction::Move, a + Vec2{0, -150}, 1);
    Tick();
    // The second finger's release must not end the drag either: the first goes on from 100 to 150.
    EXPECT_NEAR(list->offset(), 150, 0.5f);
    Input::QueuePointer(PointerAction::Up, a + Vec2{0, -150}, 1);
    Tick();
    EXPECT_EQ(Clicks() + behind, 0);
}

}  // namespace
