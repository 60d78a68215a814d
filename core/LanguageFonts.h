#pragma once

// Gives the interface fonts the faces of the language the Translator loaded
// and rasterises every character of its texts, so that no text stalls a
// frame the first time it shows. Called once at start, after Translator::Load.
void LoadLanguageFonts();
