#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/PerRun.h"
#include "engine/Runtime.h"

using engine::PerRun;
using engine::PerRunState;
using engine::Runtime;

namespace {

std::vector<std::string>& Resets() {
    static std::vector<std::string> said;
    return said;
}

TEST(PerRunTest, EachKindComesBackWhenTheRuntimeEnds) {
    PerRun<int> number{7};
    PerRun<std::string> text;
    PerRun<std::vector<int>> list{{1, 2}};
    PerRun<std::unique_ptr<int>> owned;                   // cannot be copied: comes back empty
    PerRun<int> told{3, +[](int& v) { v = -v; }};         // put back by its own reset
    {
        Runtime runtime;
        *number = 8;
        text = "changed";
        list->push_back(3);
        owned = std::make_unique<int>(5);
        *told = 4;
    }
    EXPECT_EQ(*number, 7);
    EXPECT_EQ(*text, "");
    EXPECT_EQ(*list, (std::vector<int>{1, 2}));
    EXPECT_EQ(owned->get(), nullptr);
    EXPECT_EQ(*told, -4);
}

TEST(PerRunTest, ResetsRunInTheOrderMadeIncludingOnesMadeDuringTheReset) {
    Resets().clear();
    std::unique_ptr<PerRun<int>> late;
    static std::unique_ptr<PerRun<int>>* lateSlot = nullptr;
    lateSlot = &late;
    PerRun<int> first{0, +[](int&) {
        Resets().push_back("first");
        // A reset that brings a new one into being: it is reset in the same pass.
        *lateSlot = std::make_unique<PerRun<int>>(0, +[](int&) { Resets().push_back("late"); });
    }};
    PerRun<int> second{0, +[](int&) { Resets().push_back("second"); }};
    { Runtime runtime; }
    EXPECT_EQ(Resets(), (std::vector<std::string>{"first", "second", "late"}));
}

TEST(PerRunTest, OneThatEndedIsForgotten) {
    size_t before = PerRunState::LiveCount();
    {
        PerRun<int> gone{1};
        EXPECT_EQ(PerRunState::LiveCount(), before + 1);
    }
    EXPECT_EQ(PerRunState::LiveCount(), before);
    { Runtime runtime; }  // would touch the ended one if it were still listed
}

}  // namespace
