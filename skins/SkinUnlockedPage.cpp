/*
 * Shows one earned skin at a time and holds the others in a first-in, first-out queue.
 * SetSkinUnlocked either shows a skin at once or queues it; OnBackToMenu takes the first one
 * waiting, and each Hide takes the next, so the page really closes only when the queue is empty.
 * Sharing is a separate static routine that needs no page instance.
 */
#include "skins/SkinUnlockedPage.h"

#include "core/App.h"
#include "core/Translator.h"
#include "engine/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/share/Share.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "skins/Skin.h"

namespace {
void SetOn(engine::UiImage* image, bool on) {
    if (image) image->SetEnabled(on);
}
}  // namespace

void SkinUnlockedPage::SetSkinUnlocked(Skin* skin) {
    if (!skin) return;
    if (App::GetState() != App::State::Menu || IsVisible())
        pendingSkins.push_back(skin);
    else
        ShowSkinUnlocked(skin);
}

void SkinUnlockedPage::ShowSkinUnlocked(Skin* skin) {
    // The skin must not be null here; SetSkinUnlocked filters null out before anything reaches the
    // queue.
    shownSkin = skin;
    // Announced as owned: its description, not the hint it had while locked.
    std::string description = skin->description;
    // Cut before translating, so the lookup uses only the part in front of the bar: "Text|hint" is
    // looked up as "Text".
    if (size_t bar = description.find('|'); bar != std::string::npos) description.resize(bar);
    const std::string text = Translator::Translate(description);
    for (engine::UiImage* image : nonExtendedElements) SetOn(image, false);

    const auto& pictures = skin->GetElements();
    // A skin with fewer pictures than the page has images gives an empty sprite instead of reading
    // past the end.
    auto pictureOf = [&](size_t k) { return k < pictures.size() ? pictures[k] : engine::Sprite{}; };
    const Skin::SkinType type = skin->GetSkinType();
    SetOn(ballSkin, type == Skin::SkinType::Ball);
    SetOn(wingSkin, type == Skin::SkinType::Wing || type == Skin::SkinType::Fever);
    for (engine::UiImage* image : hoopSkin) SetOn(image, type == Skin::SkinType::Hoop);
    switch (type) {
        case Skin::SkinType::Ball:
            if (ballSkin) ballSkin->sprite = pictureOf(0);
            break;
        case Skin::SkinType::Wing:
        case Skin::SkinType::Fever:
            if (wingSkin) {
                wingSkin->sprite = pictureOf(0);
                engine::Color c = skin->GetColor();
                // A clear colour counts as no colour. White also removes the tint that an earlier
                // fever skin left on this shared image.
                wingSkin->color = type == Skin::SkinType::Fever && !(c == engine::Color::Clear()) ? c.WithAlpha(1)
                                                                                                 : engine::Color::White();
            }
            break;
        case Skin::SkinType::Hoop:
            for (size_t k = 0; k < hoopSkin.size(); ++k)
                if (hoopSkin[k]) hoopSkin[k]->sprite = pictureOf(k);
            break;
    }
    if (skinDescription) skinDescription->text = text;
    Show();
}

void SkinUnlockedPage::OnBackToMenu() {
    if (pendingSkins.empty()) return;
    Skin* next = pendingSkins.front();
    pendingSkins.pop_front();
    ShowSkinUnlocked(next);
}

void SkinUnlockedPage::Hide() {
    if (!pendingSkins.empty()) {
        Skin* next = pendingSkins.front();
        pendingSkins.pop_front();
        ShowSkinUnlocked(next);
        return;
    }
    shownSkin = nullptr;
    FadingInPage<SkinUnlockedPage>::Hide();
}

engine::Routine SkinUnlockedPage::ShareRoutine() {
    // The capture has to wait until the frame is fully drawn.
    co_await engine::EndOfFrame{};
    // A failed capture or share is logged and goes no further.
    try {
        std::string message = Translator::Translate(SHARE_TEXT) + " " + App::GetStoreLink();
        engine::Share::Send(engine::Screenshot::Capture(), message, "Skyloop");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("skin share: ") + e.what());
    }
}

void SkinUnlockedPage::Share() { StartRoutine(ShareRoutine()); }

void ShareSkinButton::OnClick() { StartRoutine(SkinUnlockedPage::ShareRoutine()); }
