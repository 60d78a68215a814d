/*
 * Replaces a widget's text with its translation, using the text the widget holds at that moment as
 * the key.
 */
#include "core/TextTraduction.h"

#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/ui/UiText.h"

void TextTraduction::OnCreate() {
    text = gameObject().GetComponent<engine::UiText>();
    Refresh();
}

void TextTraduction::Refresh() {
    if (!text) return;
    std::string translated = Translator::Translate(text->text);
    text->text = caps ? UpperCase(translated) : translated;
}
