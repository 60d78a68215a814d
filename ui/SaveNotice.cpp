/*
 * Shows the current save notice as a translated line. The notice is polled every frame, but the
 * text is rewritten only when it differs from the one last shown.
 */
#include "ui/SaveNotice.h"

#include "core/Translator.h"
#include "engine/ui/UiText.h"

const char* SaveNotice::TextKey(Data::Notice notice) {
    switch (notice) {
        case Data::Notice::SetAside: return "Your save was damaged: it was set aside and a new one started.";
        case Data::Notice::NotSaving: return "Progress can't be saved until the game restarts.";
        case Data::Notice::OtherCopy: return "The game is open twice: this one does not save progress.";
        case Data::Notice::None: break;
    }
    return "";
}

void SaveNotice::OnStart() { Show(Data::CurrentNotice()); }

void SaveNotice::OnUpdate() {
    Data::Notice notice = Data::CurrentNotice();
    if (notice != shown_) Show(notice);
}

void SaveNotice::Show(Data::Notice notice) {
    // Remembered even without a text object, so the update does not call again every frame.
    shown_ = notice;
    if (!text) return;
    const char* key = TextKey(notice);
    // No notice clears the line without asking the translator for an empty key.
    text->text = *key ? Translator::Translate(key) : "";
}
