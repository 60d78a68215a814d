#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/PerRun.h"

// The game's only door to persistence: typed settings read with a default,
// written into the store's working copy, and written out at most once per
// frame, after every other per-frame update.
class Data : public Singleton<Data> {
public:
    static bool HasKey(std::string_view key);
    static int LoadInt(std::string_view key, int defaultValue);
    static float LoadFloat(std::string_view key, float defaultValue);
    static std::string LoadString(std::string_view key, const std::string& defaultValue);
    static bool LoadBool(std::string_view key, bool defaultValue);
    static void SaveInt(std::string_view key, int value);
    static void SaveFloat(std::string_view key, float value);
    static void SaveString(std::string_view key, const std::string& value);
    static void SaveBool(std::string_view key, bool value);
    static void Reset();
    // Writes the working copy out now (a new day in analytics needs it at once).
    static void Flush();

    static bool NeedsSave() { return *needsSave; }

    // Keys the game only ever raises (best values, lifetime counters and
    // totals). The store keeps the larger of what it holds and what is
    // written, so a stale copy can never lower them. Keys the rules lower on
    // purpose ("Last Score", "Day Streak", states, settings) are not here.
    static const std::vector<std::string>& RaiseOnlyKeys();

    // What the player should be told about the saves.
    enum class Notice {
        None,
        SetAside,   // the save was damaged, set aside, and a fresh one started
        NotSaving,  // progress cannot be written until the game is restarted
        OtherCopy,  // another copy of the game holds the save
    };
    static Notice CurrentNotice();
    static uint64_t FlushCount() { return *flushes; }

    // The write-out runs after all other per-frame work.
    int ExecutionOrder() const override { return 10000; }
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::PerRun<bool> needsSave{false};
    static inline engine::PerRun<uint64_t> flushes{0};
};
