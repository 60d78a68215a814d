// The levels file: read into the level objects of a scene, as the challenge
// list does; any text is read or refused with a ChallengeFileError.
#include <memory>

#include "challenges/ChallengeParser.h"
#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "fuzz/FuzzInput.h"

namespace {
// The level objects live as long as the fuzzer: a scene built once.
engine::Runtime& Scene() {
    static std::unique_ptr<engine::Runtime> runtime = [] {
        auto r = std::make_unique<engine::Runtime>();
        r->BeginConstruction();
        engine::GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>();
        for (int k = 1; k <= 40; ++k) engine::GameObject::Create(std::to_string(k))->AddComponent<Challenge>();
        r->EndConstruction();
        return r;
    }();
    return *runtime;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Scene();
    ChallengeParser::Unload();
    try {
        ChallengeParser::LoadFromText(fuzz::Text(data, size), "challenges.xml");
    } catch (const ChallengeFileError&) {
    }
    return 0;
}
