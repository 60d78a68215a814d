#include "core/LanguageFonts.h"

#include <string>

#include "core/Translator.h"
#include "engine/Log.h"
#include "engine/PerRun.h"
#include "engine/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/InterfaceFonts.h"

namespace {
engine::PerRun<std::string> g_loadedFor;  // the language whose fonts are loaded
}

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
    *g_loadedFor = Translator::Language();
}

bool LanguageFontsLoaded() { return !Translator::Language().empty() && *g_loadedFor == Translator::Language(); }
