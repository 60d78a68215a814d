/*
 * Edits one line of text and tracks the single field that has focus. Typing and SetText share one
 * path: the text is limited, stored in text_, displayed, then announced. Focusing a field first
 * ends editing in the one before it. The displayed string is derived from text_ and checked at
 * every late update, because the caret depends on time.
 */
#include "engine/ui/UiInputField.h"

#include <cmath>

#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

UiInputField*& FocusedField() {
    static PerRun<UiInputField*> field{nullptr};
    return *field;
}

}  // namespace

UiInputField* UiInputField::Focused() { return FocusedField(); }

std::string UiInputField::Limited(std::string text) const {
    // One line: line breaks and other control characters are not kept.
    std::u32string chars = utf8::Decode(text);
    std::erase_if(chars, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    // Counts code points, not bytes, so the cut never splits a UTF-8 sequence. Control characters
    // are already gone and use up none of the limit.
    if (characterLimit > 0 && chars.size() > size_t(characterLimit)) chars.resize(size_t(characterLimit));
    return utf8::Encode(chars);
}

void UiInputField::SetText(std::string text) {
    std::string limited = Limited(std::move(text));
    // Compared after limiting, so typing into a full field raises no signal.
    if (limited == text_) return;
    text_ = std::move(limited);
    RefreshDisplay();
    onValueChanged.Invoke(text_);
}

void UiInputField::SetTextWithoutNotify(std::string text) {
    text_ = Limited(std::move(text));
    RefreshDisplay();
}

void UiInputField::Focus() {
    UiInputField*& current = FocusedField();
    if (current == this) return;
    if (current) current->Unfocus();
    current = this;
    TextInput::Clear();  // typing meant for nobody is not kept for this field
    RefreshDisplay();
}

void UiInputField::Unfocus() {
    UiInputField*& current = FocusedField();
    if (current != this) return;
    // Cleared before the display and the signal: the refresh then drops the caret, and a listener
    // that calls Unfocus again returns at the check above.
    current = nullptr;
    RefreshDisplay();
    onEndEdit.Invoke(text_);
}

void UiInputField::Apply(const TextInputEvent& event) {
    if (!focused()) return;
    if (!event.isEdit) {
        SetText(text_ + event.text);
        return;
    }
    switch (event.edit) {
        case TextEdit::Backspace: {
            std::u32string chars = utf8::Decode(text_);
            if (chars.empty()) return;
            // Removes a whole code point, however many bytes it takes in text_.
            chars.pop_back();
            SetText(utf8::Encode(chars));
            break;
        }
        case TextEdit::Submit:
            Unfocus();
            break;
    }
}

void UiInputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Focus();
}

void UiInputField::OnEnable() {
    UiSelectable::OnEnable();
    RefreshDisplay();
}

void UiInputField::OnDisable() {
    Unfocus();
    UiSelectable::OnDisable();
}

void UiInputField::OnDestroy() {
    // Leaves no dangling pointer in Focused(). Unlike Unfocus, this touches no display and raises
    // no signal.
    if (FocusedField() == this) FocusedField() = nullptr;
}

void UiInputField::OnLateUpdate() {
    UiSelectable::OnLateUpdate();
    if (focused() && !IsInteractable()) Unfocus();
    RefreshDisplay();
}

void UiInputField::RefreshDisplay() {
    if (textComponent) {
        textComponent->richText = false;
        // The caret blinks once a second on the wall clock, so a paused game still shows it.
        bool caret = focused() && Runtime::Exists() && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
        std::string& shown = textComponent->text;
        // Checks the shown string without building a new one: for "ab" with the caret on, it must
        // be three bytes, "ab" and then the bar.
        bool same = shown.size() == text_.size() + (caret ? 1 : 0) && shown.compare(0, text_.size(), text_) == 0 &&
                    (!caret || shown.back() == '|');
        if (!same) {
            shown = text_;
            if (caret) shown += '|';
        }
    }
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

}  // namespace engine
