// Replays given with --replay: any file is read or refused with a ReplayError,
// and what is read writes back to the same replay.
#include <cstdlib>

#include "app/Replay.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        Replay replay = Replay::Parse(fuzz::Text(data, size), "fuzz");
        if (!(Replay::Parse(replay.Write(), "again") == replay)) std::abort();
    } catch (const ReplayError&) {
    }
    return 0;
}
