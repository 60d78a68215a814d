#pragma once
#include <string>

#include "engine/ui/Signal.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiGraphic;
class UiText;

// A one-line text field. A click gives it focus (one field at a time); while
// focused it takes typing from TextInput, shows a caret, and ends editing on
// Submit or on a press anywhere else, raising onEndEdit with its text.
// textComponent shows the text (mark-up is shown as typed); placeholder is
// shown while the text is empty.
class UiInputField : public UiSelectable {
public:
    UiText* textComponent = nullptr;
    UiGraphic* placeholder = nullptr;
    int characterLimit = 0;  // in characters; 0 for none
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool focused() const { return Focused() == this; }
    void Focus();
    // Ends editing: the field loses focus and raises onEndEdit.
    void Unfocus();
    void Apply(const TextInputEvent& event);

    // The field that has focus, if any.
    static UiInputField* Focused();

    void OnPointerClick(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    std::string Limited(std::string text) const;
    void RefreshDisplay();
    std::string text_;
};

}  // namespace engine
