/*
 * Turns a parsed script line into input: a click is tried at once, taps, keys, drags and text are
 * queued, and a video line sets an outcome. Session::Step feeds a frame's lines in file order
 * before ticking the runtime, so widgets are looked up before that frame's step. A ScriptError
 * ends the session with status 2.
 */
#include "app/ScriptInput.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "publisher/Calyx.h"

void FeedScriptLine(const ScriptLine& line, const std::string& source) {
    switch (line.kind) {
        case ScriptLine::Kind::Tap:
            engine::Input::QueueTap();
            break;
        case ScriptLine::Kind::Key:
            // Space is the one-button tap a window makes of it.
            if (line.argument == "Space") engine::Input::QueueTap();
            else engine::Input::QueueKey(line.argument);
            break;
        case ScriptLine::Kind::Click: {
            engine::GameObject* widget = engine::GameObject::Find(line.argument);
            // ClickAt is reached only with an active widget, and its false result raises the same
            // error.
            if (!widget || !widget->activeInHierarchy() || !engine::UiEventSystem::ClickAt(*widget))
                throw ScriptError(source + ": line " + std::to_string(line.lineNumber) + ": no widget " +
                                  Excerpt(line.argument) + " to click at frame " + std::to_string(line.frame));
            break;
        }
        case ScriptLine::Kind::Drag: {
            engine::GameObject* widget = engine::GameObject::Find(line.argument);
            auto* rect = widget ? widget->GetComponent<engine::UiRect>() : nullptr;
            // A null rect covers both a missing widget and one without a UiRect, so widget is not
            // null in the second test.
            if (!rect || !widget->activeInHierarchy())
                throw ScriptError(source + ": line " + std::to_string(line.lineNumber) + ": no widget " +
                                  Excerpt(line.argument) + " to drag at frame " + std::to_string(line.frame));
            // From a centre of (200, 300), a drag of 0, -120 moves and lifts at (200, 180), up the
            // window.
            engine::Vec2 from = rect->ScreenCenter(), to = from + engine::Vec2{line.dx, line.dy};
            engine::Input::QueuePointer(engine::PointerAction::Down, from);
            engine::Input::QueuePointer(engine::PointerAction::Move, to);
            engine::Input::QueuePointer(engine::PointerAction::Up, to);
            break;
        }
        case ScriptLine::Kind::Type:
            // Into the field a click has focused, as a keyboard would, ending with Enter.
            engine::TextInput::QueueText(line.argument);
            engine::TextInput::QueueEdit(engine::TextEdit::Submit);
            break;
        // An argument other than "finish" counts as an abort; Session::Step makes the same
        // comparison for the recorder, so both must agree.
        case ScriptLine::Kind::Video:
            // Ends the video on screen this way, or else the next one shown.
            Calyx::SetNextVideoOutcome(line.argument == "finish");
            break;
    }
}
