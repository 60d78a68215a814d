/*
 * Passes typed settings to and from the current store and decides when they are written out. Each
 * Save call changes the store and sets needsSave; OnLateUpdate sees the flag and flushes, so many
 * saves in one frame cost one write-out. OnDestroy does the same for what is left at the end.
 * Callers use the static functions, but the regular write-out depends on the Data object's
 * per-frame step.
 */
#include "core/Data.h"

#include "engine/AnalyticsClient.h"
#include "engine/store/Store.h"

namespace {
engine::KeyValueStore& TheStore() { return engine::Store::Current(); }
}

bool Data::HasKey(std::string_view key) { return TheStore().HasKey(key); }
int Data::LoadInt(std::string_view key, int defaultValue) { return TheStore().GetInt(key, defaultValue); }
float Data::LoadFloat(std::string_view key, float defaultValue) { return TheStore().GetFloat(key, defaultValue); }
std::string Data::LoadString(std::string_view key, const std::string& defaultValue) {
    return TheStore().GetString(key, defaultValue);
}
// Only a stored 1 counts as true: a stored 0 or 2 gives false whatever the default, which serves
// just for a key without an int.
bool Data::LoadBool(std::string_view key, bool defaultValue) {
    auto v = TheStore().GetInt(key);
    return v ? *v == 1 : defaultValue;
}
void Data::SaveInt(std::string_view key, int value) { TheStore().SetInt(key, value); needsSave = true; }
void Data::SaveFloat(std::string_view key, float value) { TheStore().SetFloat(key, value); needsSave = true; }
void Data::SaveString(std::string_view key, const std::string& value) {
    TheStore().SetString(key, value);
    needsSave = true;
}
void Data::SaveBool(std::string_view key, bool value) { SaveInt(key, value ? 1 : 0); }
void Data::Reset() { TheStore().DeleteAll(); }

void Data::Flush() {
    if (TheStore().WriteOut()) ++*flushes;
    needsSave = false;
}

// OnCreate hands these to the store by name, so a key must be spelled exactly as where it is
// saved.
const std::vector<std::string>& Data::RaiseOnlyKeys() {
    static const std::vector<std::string> keys = {
        // records
        "Best Score", "Highest Hoop Streak", "Highest Swish Streak",
        // lifetime counters, totals and bests of the run statistics
        "Games Played", "Challenges Played", "Second Chances", "Total Hoops Passed", "Total Hoops In Endless",
        "Total Swishes", "Time Played", "Best Swish Count", "Best Non Swish Streak",
        "Highest Rotation Between Hoops",
        // bests and counters kept for the skin rules
        "Best Score With Watermelon", "Best Swishes With Watermelon", "Best Score With Second Chance",
        "Best Bounces On Same Hoop", "Ads For Yellow Hoop",
    };
    return keys;
}

Data::Notice Data::CurrentNotice() {
    const engine::StoreOpening& opening = engine::Store::Opening();
    // The first match wins: when another copy holds the save, that is told even if writing fails
    // too.
    if (opening.otherCopy) return Notice::OtherCopy;
    if (!opening.problem.empty() || TheStore().writeOutFailing()) return Notice::NotSaving;
    if (!opening.movedAside.empty()) return Notice::SetAside;
    return Notice::None;
}

void Data::OnCreate() {
    Singleton<Data>::OnCreate();
    for (const std::string& key : RaiseOnlyKeys()) TheStore().KeepRaising(key);
}

void Data::OnLateUpdate() {
    if (*needsSave) Flush();
    // The analytics log goes out with the settings, once per frame at most.
    engine::AnalyticsClient::WriteOut();
}

void Data::OnDestroy() {
    // The program is ending: keep what the last frame wrote.
    if (*needsSave || TheStore().HasPendingChanges()) Flush();
    // Stands outside the test above, since needsSave tracks the settings and not the analytics
    // log.
    engine::AnalyticsClient::WriteOut();
}
