#pragma once
#include <string>
#include <vector>

namespace engine { class Runtime; }

// Lays out every text widget of the scene (shown or hidden, with a text to
// show) in its own box, as it would be drawn, and describes each one that
// does not fit: wider or taller than its box even at its smallest size, with
// characters the font lacks, or straddling the edge of the screen. Each line
// names the language, the page, the widget's path, the text and why.
std::vector<std::string> TextFitProblems(const engine::Runtime& runtime, const std::string& language);
