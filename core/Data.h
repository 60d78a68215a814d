#pragma once
#include <string>

#include "core/Singleton.h"

// The game's only door to persistence: typed settings read with a default,
// written into the store's working copy, and written out at most once per
// frame, after every other per-frame update.
class Data : public Singleton<Data> {
public:
    static bool HasKey(const std::string& key);
    static int LoadInt(const std::string& key, int defaultValue);
    static float LoadFloat(const std::string& key, float defaultValue);
    static std::string LoadString(const std::string& key, const std::string& defaultValue);
    static bool LoadBool(const std::string& key, bool defaultValue);
    static void SaveInt(const std::string& key, int value);
    static void SaveFloat(const std::string& key, float value);
    static void SaveString(const std::string& key, const std::string& value);
    static void SaveBool(const std::string& key, bool value);
    static void Reset();
    // Writes the working copy out now (a new day in analytics needs it at once).
    static void Flush();

    static bool NeedsSave() { return needsSave; }
    static uint64_t FlushCount() { return flushes; }

    // The write-out runs after all other per-frame work.
    int ExecutionOrder() const override { return 10000; }
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    static inline bool needsSave = false;
    static inline uint64_t flushes = 0;
};
