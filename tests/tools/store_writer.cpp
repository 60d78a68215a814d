// Writes a store the way the game does, for the durability test to kill: a
// component writes every key through Data in each frame, Data writes them
// out once at the end of the frame, then the frame is printed on stdout.
// It goes on from the frame already stored.
//
//   store_writer FILE FRAMES [CHECKPOINT_EVERY]
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

namespace {
class FrameWriter : public engine::Component {
public:
    int frame = 0;
    void OnUpdate() override {
        ++frame;
        Data::SaveInt("frame", frame);
        for (int k = 0; k < 8; ++k) Data::SaveInt("counter " + std::to_string(k), frame);
        Data::SaveFloat("as float", float(frame));
        Data::SaveString("as text", std::to_string(frame));
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_writer FILE FRAMES [CHECKPOINT_EVERY]\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
    const int frames = std::atoi(argv[2]);
    const int checkpointEvery = argc > 3 ? std::atoi(argv[3]) : 0;
    try {
        engine::Runtime runtime;
        engine::Store::Use(std::make_unique<engine::SqliteStore>(argv[1]));
        engine::GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>();
        auto& writer = engine::GameObject::Create("Writer")->AddComponent<FrameWriter>();
        writer.frame = Data::LoadInt("frame", 0);
        for (int i = 0; i < frames; ++i) {
            runtime.Tick(1.0f / 60.0f);
            if (Data::NeedsSave()) return 1;  // the write-out failed
            std::printf("%d\n", writer.frame);
            std::fflush(stdout);
            if (checkpointEvery > 0 && writer.frame % checkpointEvery == 0) engine::Store::Current().Checkpoint();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
