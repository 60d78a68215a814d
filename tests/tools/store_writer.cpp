// Writes a store the way the game does, for the durability test to kill:
// every frame sets all keys to the frame number and writes them out once,
// then prints the frame on stdout. It goes on from the frame already stored.
//
//   store_writer FILE FRAMES [CHECKPOINT_EVERY]
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/store/SqliteStore.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_writer FILE FRAMES [CHECKPOINT_EVERY]\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
    const int frames = std::atoi(argv[2]);
    const int checkpointEvery = argc > 3 ? std::atoi(argv[3]) : 0;
    try {
        engine::SqliteStore store(argv[1]);
        const int first = store.GetInt("frame", 0) + 1;
        for (int frame = first; frame < first + frames; ++frame) {
            store.SetInt("frame", frame);
            for (int k = 0; k < 8; ++k) store.SetInt("counter " + std::to_string(k), frame);
            store.SetFloat("as float", float(frame));
            store.SetString("as text", std::to_string(frame));
            if (!store.WriteOut()) return 1;
            std::printf("%d\n", frame);
            std::fflush(stdout);
            if (checkpointEvery > 0 && frame % checkpointEvery == 0) store.Checkpoint();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
