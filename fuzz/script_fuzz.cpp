// Scripts given with --script: any text is read or refused with a ScriptError.
#include "app/Script.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        Script script = Script::Parse(fuzz::Text(data, size), "fuzz");
        for (long frame = 0; frame <= script.lastFrame() && frame < 64; ++frame) script.At(frame);
    } catch (const ScriptError&) {
    }
    return 0;
}
