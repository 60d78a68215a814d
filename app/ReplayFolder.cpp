/*
 * Keeps finished runs on disk under rising numbers and drops the oldest past the limit. The folder
 * itself is the only record of what is kept: Keep lists it again and takes the next number from
 * the highest name found there. Both the numbered file and the best run go through one routine
 * that fills a temporary file, syncs it and renames it. The best endless run is judged by reading
 * its file back.
 */
#include "app/ReplayFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
constexpr const char* PREFIX = "run-";
constexpr const char* SUFFIX = ".replay";

// The number of a kept run's file name, or -1 for any other file.
long RunNumber(const std::string& name) {
    const size_t prefix = std::strlen(PREFIX), suffix = std::strlen(SUFFIX);
    if (name.size() <= prefix + suffix || name.compare(0, prefix, PREFIX) != 0 ||
        name.compare(name.size() - suffix, suffix, SUFFIX) != 0)
        return -1;
    std::string digits = name.substr(prefix, name.size() - prefix - suffix);
    // The digits are never empty, as the length test above asks for at least one character between
    // prefix and suffix. Twelve digits at most keep std::stol within a 64-bit long, so it does not
    // throw here.
    if (digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(digits);
}
}  // namespace

ReplayFolder::ReplayFolder(std::string dataDir) : path_(std::move(dataDir) + "replays/") {}

std::vector<std::string> ReplayFolder::LastRuns() const {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (long n = RunNumber(name); n >= 0 && it->is_regular_file(ec)) found.emplace_back(n, path_ + name);
    }
    // Sorted by number, not by name: run-1000000 comes after run-999999, though as text it would
    // come first.
    std::sort(found.begin(), found.end());
    std::vector<std::string> files;
    for (auto& [n, file] : found) files.push_back(std::move(file));
    return files;
}

void ReplayFolder::WriteWhole(const std::string& file, const std::string& text) const {
    const std::string temporary = file + ".part-" + std::to_string(long(getpid()));
    auto fail = [&](const std::string& what) {
        // Taken before std::remove, which can change errno.
        std::string why = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot " + what + " " + file + ": " + why);
    };
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) fail("write");
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                   fsync(fileno(out)) == 0;
    if (std::fclose(out) != 0 || !written) fail("write");
    if (std::rename(temporary.c_str(), file.c_str()) != 0) fail("put in place");
}

std::string ReplayFolder::Keep(const Replay& replay) {
    std::error_code ec;
    fs::create_directories(path_, ec);
    if (ec) throw std::runtime_error("cannot make the folder " + path_ + ": " + ec.message());
    std::vector<std::string> runs = LastRuns();
    // After run-000123.replay comes 124; an empty folder starts at 1.
    long next = runs.empty() ? 1 : RunNumber(fs::path(runs.back()).filename().string()) + 1;
    char name[40];
    std::snprintf(name, sizeof name, "%s%06ld%s", PREFIX, next, SUFFIX);
    const std::string text = replay.Write(), file = path_ + name;
    WriteWhole(file, text);
    runs.push_back(file);
    // Reached only once the new file is in place, so a failed write deletes no older run. With 11
    // files only k = 0 satisfies k + 10 < 11, so just the oldest goes.
    for (size_t k = 0; k + LAST_KEPT < runs.size(); ++k) fs::remove(runs[k], ec);

    if (replay.challenge == 0) {
        // A best that cannot be read, or that this game cannot play, gives way.
        bool better = true;
        try {
            Replay best = Replay::Load(path_ + BEST);
            better = best.game != replay.game || replay.score > best.score;
        } catch (const ReplayError&) {
        }
        if (better) WriteWhole(path_ + BEST, text);
    }
    return file;
}
