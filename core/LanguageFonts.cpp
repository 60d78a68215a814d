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
    // The English base texts (plain ASCII), digits and signs of scores, then every translation.
    std::string texts;
    for (char c = ' '; c <= '~'; ++c) texts += c;
    texts += Translator::AllTranslations();
    for (engine::FontStyle style : {engine::FontStyle::Bold, engine::FontStyle::Regular})
        engine::Font::Get(style).Warm(texts);
}
