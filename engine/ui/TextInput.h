#pragma once
#include <string>
#include <vector>

namespace engine {

enum class TextEdit { Backspace, Submit };

// One piece of typing: either text (UTF-8, possibly several characters) or an
// editing key.
struct TextInputEvent {
    std::string text;
    bool isEdit = false;
    TextEdit edit = TextEdit::Backspace;
};

// Typing for text fields, apart from engine::Input's named keys. A window
// backend queues the system's text input and the editing keys while Wanted()
// is true (a field has focus); the interface event system hands them to the
// focused field in its input step.
class TextInput {
public:
    static void QueueText(std::string utf8);
    static void QueueEdit(TextEdit edit);
    // A text field has focus, so typing should be collected (and an
    // on-screen keyboard shown where there is one).
    static bool Wanted();
    // Everything queued since the last call, oldest first.
    static std::vector<TextInputEvent> Take();
    static void Clear();
};

}  // namespace engine
