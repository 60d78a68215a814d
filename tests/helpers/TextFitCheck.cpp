/*
 * Examines each object that has both a text and a rectangle, first against its own box through the
 * widget's layout, then against the screen through its screen rectangle. The checks are
 * independent, so one text can add several lines. Text under a clipping window skips only the
 * screen check. An empty result means that no problem was found.
 */
#include "tests/helpers/TextFitCheck.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiClip.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace {

// "Page/Button/Label", from the object just below the canvas.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    // Each parent's name goes in front until the nearest canvas, which is left out; without a
    // canvas the path begins at the topmost object.
    for (const engine::GameObject* o = object.parent(); o && !o->GetComponent<engine::Canvas>(); o = o->parent())
        path = o->name + "/" + path;
    return path;
}

// Under a clipping window (a scroll view's): cut at its edge on purpose.
bool InClippingWindow(const engine::GameObject& object) {
    // A clip at any depth above the object counts, but a disabled one does not.
    for (const engine::GameObject* o = object.parent(); o; o = o->parent())
        if (auto* clip = o->GetComponent<engine::UiClip>(); clip && clip->enabled()) return true;
    return false;
}

// Rounds to whole units for the message only, so 150.4 in a box of 150 would read as "150 wide in
// 150".
std::string Figure(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", double(v));
    return buf;
}

}  // namespace

std::vector<std::string> TextFitProblems(const engine::Runtime& runtime, const std::string& language) {
    std::vector<std::string> problems;
    const float screenW = float(engine::Screen::width()), screenH = float(engine::Screen::height());
    for (const auto& object : runtime.objects()) {
        auto* text = object->GetComponent<engine::UiText>();
        auto* rect = object->GetComponent<engine::UiRect>();
        if (!text || !rect) continue;
        std::string shown = text->VisibleText();
        // Empty text, or text of only spaces and line breaks, shows nothing that could fail to
        // fit.
        if (shown.find_first_not_of(" \n") == std::string::npos) continue;
        std::string path = PathOf(*object);
        // With no slash in the path, find gives npos and substr keeps it all, so a text directly
        // below the canvas is its own page.
        std::string page = path.substr(0, path.find('/'));
        std::string head = language + ", page " + page + ", text " + path + " \"" + shown + "\": ";
        const engine::TextLayout& layout = text->Layout();
        engine::Rect box = rect->rect();
        std::string atSize = " at size " + Figure(layout.fontSize) +
                             (text->minFontSize > 0 ? " (smallest allowed " + Figure(text->minFontSize) + ")"
                                                    : " (it may not shrink)");
        if (!layout.fitsWidth)
            problems.push_back(head + "overflows its box: " + Figure(layout.width) + " wide in " + Figure(box.w) +
                               atSize);
        if (!layout.fitsHeight)
            problems.push_back(head + "overflows its box: " + std::to_string(layout.lineCount) + " line(s), " +
                               Figure(layout.height) + " tall in " + Figure(box.h) + atSize);
        for (char32_t c : layout.missing) {
            char code[16];
            // Pads to at least four digits, as in U+00E9, and lets larger code points run longer,
            // as in U+1F600.
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            problems.push_back(head + "the font has no glyph for " + code + " \"" + engine::utf8::Encode({&c, 1}) +
                               "\"");
        }
        // Straddling an edge of the screen: cut. Wholly outside is a page
        // slid or scrolled away, and fine; so is a row of a scrolling list
        // cut by the list's window.
        if (InClippingWindow(*object)) continue;
        engine::Rect s = rect->ScreenRect();
        // Half a pixel of slack absorbs rounding. On a screen 540 wide, a box from 500 to 560 is
        // neither inside (560 is over 540.5) nor outside (500 is under 540), so it is reported;
        // one starting at 540 is outside and passes.
        bool inside = s.x >= -0.5f && s.y >= -0.5f && s.x + s.w <= screenW + 0.5f && s.y + s.h <= screenH + 0.5f;
        bool outside = s.x >= screenW || s.y >= screenH || s.x + s.w <= 0 || s.y + s.h <= 0;
        if (!inside && !outside)
            problems.push_back(head + "is cut by the edge of the " + Figure(screenW) + "x" + Figure(screenH) +
                               " screen (its box spans " + Figure(s.x) + "," + Figure(s.y) + " to " +
                               Figure(s.x + s.w) + "," + Figure(s.y + s.h) + ")");
    }
    return problems;
}
