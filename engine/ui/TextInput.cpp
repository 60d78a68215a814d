/*
 * Holds typed text and editing keys in one queue, in order of arrival, until Take swaps the whole
 * queue out and leaves it empty.
 */
#include "engine/ui/TextInput.h"

#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/ui/UiInputField.h"

namespace engine {
namespace {

constexpr size_t MAX_QUEUED = 256;  // nobody reads it without an event system; keep it bounded

std::vector<TextInputEvent>& Queue() {
    static PerRun<std::vector<TextInputEvent>> queue;
    return *queue;
}

void Push(TextInputEvent event) {
    auto& q = Queue();
    // When full, the oldest event gives way, so the latest 256 remain.
    if (q.size() >= MAX_QUEUED) q.erase(q.begin());
    q.push_back(std::move(event));
}

}  // namespace

void TextInput::QueueText(std::string utf8) {
    // The edit value is a filler here, as isEdit is false.
    if (!utf8.empty()) Push({std::move(utf8), false, TextEdit::Backspace});
}
void TextInput::QueueEdit(TextEdit edit) { Push({{}, true, edit}); }
bool TextInput::Wanted() { return UiInputField::Focused() != nullptr; }

std::vector<TextInputEvent> TextInput::Take() {
    std::vector<TextInputEvent> out;
    out.swap(Queue());
    return out;
}

void TextInput::Clear() { Queue().clear(); }

}  // namespace engine
