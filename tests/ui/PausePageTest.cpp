#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "tests/helpers/GameHarness.h"
#include "ui/PausePage.h"

namespace {

TEST(PausePageTest, OnTallScreensTheButtonsComeDownToNinetyPercentOfTheHeight) {
    struct Case { int width, height; bool moved; };
    for (Case c : {Case{1080, 1920, false}, Case{1080, 2030, false}, Case{1080, 2040, true}, Case{1080, 2160, true}}) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetSize(c.width, c.height);  // the page reads it as it is created
        GameHarness game(3);
        // The resume mark in the top-left corner, the sound and vibration buttons in the top-right one.
        struct Button { engine::UiRect* rect; float anchorX; };
        for (Button b : {Button{PausePage::i->pauseButton, 0}, Button{PausePage::i->soundButton, 1},
                         Button{PausePage::i->vibrateButton, 1}}) {
            engine::UiRect* button = b.rect;
            ASSERT_NE(button, nullptr);
            if (c.moved) {
                EXPECT_EQ(button->anchorMin.y, 0.9f);
                EXPECT_EQ(button->anchorMax.y, 0.9f);
                EXPECT_EQ(button->anchoredPosition.y, 0);
            } else {
                EXPECT_EQ(button->anchorMin.y, 1);
                EXPECT_EQ(button->anchorMax.y, 1);
                EXPECT_LT(button->anchoredPosition.y, 0);
            }
            EXPECT_EQ(button->anchorMin.x, b.anchorX);  // the horizontal place stays
            EXPECT_EQ(button->anchoredPosition.x > 0, b.anchorX == 0);
        }
    }
}

}  // namespace
