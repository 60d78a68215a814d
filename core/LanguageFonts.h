#pragma once

// Gives the interface fonts the faces of the language the Translator loaded
// and rasterises every character of its texts, so that no text stalls a
// frame the first time it shows. Called once at start, after Translator::Load,
// and again when the language changes.
void LoadLanguageFonts();
// Whether LoadLanguageFonts has run for the Translator's language in this run
// (a window does it while it opens).
bool LanguageFontsLoaded();
