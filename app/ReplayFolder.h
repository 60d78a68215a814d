#pragma once
#include <string>
#include <vector>

#include "app/Replay.h"

// The replays folder inside the data folder: the last runs, numbered in the
// order they finished, and the best endless run beside them.
//   replays/run-000123.replay   the last LAST_KEPT runs
//   replays/best.replay         the endless run with the highest score (the first of equals)
// Every file is written whole under a temporary name and renamed into place,
// so a crash leaves the old file or the new one, never half of one.
class ReplayFolder {
public:
    static constexpr size_t LAST_KEPT = 10;
    static constexpr const char* BEST = "best.replay";

    explicit ReplayFolder(std::string dataDir);  // the data folder, ending with a separator
    const std::string& path() const { return path_; }

    // Keeps the run; returns the file it went to. Throws std::runtime_error
    // when the folder cannot be written.
    std::string Keep(const Replay& replay);
    // The kept runs' files, oldest first (the best not among them).
    std::vector<std::string> LastRuns() const;

private:
    void WriteWhole(const std::string& file, const std::string& text) const;

    std::string path_;
};
