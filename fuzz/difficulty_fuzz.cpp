// The difficulty table: read, then every parameter sampled along a run.
#include "run/DifficultyTable.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        for (const MinMaxParameter& p : ParseDifficultyTable(fuzz::Text(data, size), "difficulty.xml"))
            for (int score : {0, 1, 17, 1000, 1000000, 2147483647}) p.Sample(score);
    } catch (const DifficultyTableError&) {
    }
    return 0;
}
