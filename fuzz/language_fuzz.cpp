// The language file: read for a language, then asked for texts and capitals.
#include "core/Translator.h"
#include "engine/Xml.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text = fuzz::Text(data, size);
    try {
        Translator::LoadFrom(text, "french");
        Translator::Translate("PLAY");
        Translator::Translate(text.substr(0, 64));
    } catch (const engine::XmlError&) {
    }
    UpperCase(text);  // every text shown in capitals goes through it
    return 0;
}
