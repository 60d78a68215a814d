// What a language costs at start: its texts read, its faces chosen and every
// character of its texts rasterised into the atlas before the first frame
// (reported: glyphs and atlas pages); and laying out a long translation
// that has to shrink and wrap.
#include <benchmark/benchmark.h>

#include <string>

#include "core/LanguageFonts.h"
#include "core/Translator.h"
#include "engine/Runtime.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace {

const char* const LANGUAGES[] = {"english", "russian", "japanese", "korean", "chinesesimplified"};

void LanguageStart(benchmark::State& state) {
    const char* language = LANGUAGES[state.range(0)];
    state.SetLabel(language);
    size_t glyphs = 0, pages = 0;
    for (auto _ : state) {
        engine::Runtime runtime;  // the fonts start over with each one
        engine::SystemInfo::OverrideLanguage(language);
        Translator::Load();
        LoadLanguageFonts();
        glyphs = pages = 0;
        for (engine::FontStyle style : {engine::FontStyle::Regular, engine::FontStyle::Bold}) {
            glyphs += engine::Font::Get(style).rasterisedCount();
            pages += engine::Font::Get(style).pageCount();
        }
    }
    engine::SystemInfo::OverrideLanguage("");
    state.counters["glyphs"] = double(glyphs);
    state.counters["atlas pages"] = double(pages);
}
BENCHMARK(LanguageStart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void FitLongText(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<engine::TextRun> runs{{"Schaffe die Herausforderungen 1, 6, 2, 7 und 3 in dieser Reihenfolge", std::nullopt}};
    engine::TextSettings settings{engine::FontStyle::Bold, 60, engine::TextAlignment::MiddleCenter, true, 1, 40};
    for (auto _ : state) benchmark::DoNotOptimize(engine::TextLayout::Build(runs, settings, {-300, -100, 600, 200}));
}
BENCHMARK(FitLongText)->Unit(benchmark::kMicrosecond);

}  // namespace
