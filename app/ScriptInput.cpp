#include "app/ScriptInput.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "publisher/Calyx.h"

void FeedScriptLine(const ScriptLine& line) {
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    switch (line.kind) {
        case ScriptLine::Kind::Tap:
            engine::Input::QueuePointer(engine::PointerAction::Down, centre);
            engine::Input::QueuePointer(engine::PointerAction::Up, centre);
            break;
        case ScriptLine::Kind::Key:
            engine::Input::QueueKey(line.argument);
            break;
        case ScriptLine::Kind::Click: {
            engine::GameObject* widget = engine::GameObject::Find(line.argument);
            if (!widget || !engine::UiEventSystem::ClickAt(*widget))
                engine::Log::Warning("script line " + std::to_string(line.lineNumber) + ": nothing to click at \"" +
                                     line.argument + "\"");
            break;
        }
        case ScriptLine::Kind::Video:
            // Ends the video on screen this way, or else the next one shown.
            Calyx::SetNextVideoOutcome(line.argument == "finish");
            break;
    }
}
