#include "core/LanguageFonts.h"

#include <string>

#include "core/Translator.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/InterfaceFonts.h"

void LoadLanguageFonts() {
    try {
        engine::InterfaceFonts::Use(Translator::Language());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("interface fonts: ") + e.what() + "; using the default fonts");
    }
    // Digits and signs of scores and counters, then every translation.
    const std::string texts = "0123456789:+-x!?%.,/ \n" + Translator::AllTranslations();
    for (engine::FontStyle style : {engine::FontStyle::Bold, engine::FontStyle::Regular})
        engine::Font::Get(style).Warm(texts);
}
