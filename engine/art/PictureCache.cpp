#include "engine/art/PictureCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char MAGIC[8] = {'S', 'K', 'Y', 'P', 'I', 'C', '1', '\n'};
constexpr uint64_t FNV_PRIME = 1099511628211ull;

struct Header {
    char magic[8];
    uint32_t width, height, channels, reserved;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::atomic<unsigned> g_temporaries{0};

}  // namespace

uint64_t PictureCache::Hash(uint64_t hash, const std::string& bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= FNV_PRIME;
    }
    return hash;
}

uint64_t PictureCache::ProgramKey() {
    // The program's size and time of writing stand for its contents: any
    // rebuild changes them, and reading them costs one stat.
    struct stat info {};
    if (::stat("/proc/self/exe", &info) != 0) return 0;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%lld.%09ld", (long long)info.st_size, (long long)info.st_mtim.tv_sec,
                  info.st_mtim.tv_nsec);
    return Hash(HASH_START, text);
}

std::string PictureCache::FolderFor(uint64_t key) {
    std::string base;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && x[0] == '/') base = x;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/') base = std::string(home) + "/.cache";
    else return {};
    const fs::path root = fs::path(base) / "skyloop";
    char name[32];
    std::snprintf(name, sizeof name, "pictures-%016llx", (unsigned long long)key);
    const fs::path folder = root / name;
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        // Marked as used, so the folders let go are the ones no copy has opened for longest.
        fs::last_write_time(folder, fs::file_time_type::clock::now(), error);
        return folder.string();
    }
    // New recipes or a new build. The drawings of other keys used lately
    // are kept, so two copies of the game started in turn (an installed one
    // and a build, the game and its tests) do not wipe each other's: a few
    // at most, and none left unused for a day.
    std::vector<std::pair<fs::file_time_type, fs::path>> others;
    for (const auto& entry : fs::directory_iterator(root, error))
        if (entry.path().filename().string().rfind("pictures-", 0) == 0)
            others.emplace_back(entry.last_write_time(error), entry.path());
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto stale = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (size_t i = 0; i < others.size(); ++i)
        if (i + 1 >= KEPT_FOLDERS || others[i].first < stale) fs::remove_all(others[i].second, error);
    error.clear();
    fs::create_directories(folder, error);
    return error ? std::string() : folder.string();
}

std::string PictureCache::FileOf(const std::string& name) const {
    // Names hold folders ("skins/moon"); the cache keeps them all in one.
    std::string file;
    for (char c : name) {
        if (c == '%') file += "%25";
        else if (c == '/') file += "%2F";
        else file += c;
    }
    return folder_ + "/" + file + ".pixels";
}

std::optional<Image> PictureCache::Load(const std::string& name, int width, int height) const {
    if (!enabled() || width <= 0 || height <= 0) return std::nullopt;
    File in(std::fopen(FileOf(name).c_str(), "rb"), &std::fclose);
    if (!in) return std::nullopt;
    Header header{};
    if (std::fread(&header, sizeof header, 1, in.get()) != 1 || std::memcmp(header.magic, MAGIC, sizeof MAGIC) != 0 ||
        header.width != uint32_t(width) || header.height != uint32_t(height) ||
        (header.channels != 4 && header.channels != 1))
        return std::nullopt;
    Image image(width, height, int(header.channels));
    if (std::fread(image.rgba.data(), 1, image.rgba.size(), in.get()) != image.rgba.size()) return std::nullopt;
    if (std::fgetc(in.get()) != EOF) return std::nullopt;  // longer than a picture of this size
    return image;
}

namespace {
// Through a temporary file and a rename, so no reader sees half of it; best effort.
void WriteWhole(const std::string& file, std::initializer_list<std::pair<const void*, size_t>> parts) {
    const std::string temporary =
        file + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(g_temporaries.fetch_add(1));
    bool written = false;
    if (File out(std::fopen(temporary.c_str(), "wb"), &std::fclose); out) {
        written = true;
        for (const auto& [bytes, size] : parts) written = written && std::fwrite(bytes, 1, size, out.get()) == size;
        written = std::fclose(out.release()) == 0 && written;
    }
    std::error_code error;
    if (written) fs::rename(temporary, file, error);
    if (!written || error) fs::remove(temporary, error);
}
}  // namespace

void PictureCache::Store(const std::string& name, const Image& image) const {
    if (!enabled() || image.empty() || (image.channels != 4 && image.channels != 1) || image.premultiplied) return;
    Header header{};
    std::memcpy(header.magic, MAGIC, sizeof MAGIC);
    header.width = uint32_t(image.width);
    header.height = uint32_t(image.height);
    header.channels = uint32_t(image.channels);
    WriteWhole(FileOf(name), {{&header, sizeof header}, {image.rgba.data(), image.rgba.size()}});
}

std::vector<std::string> PictureCache::LoadList(const std::string& name) const {
    std::vector<std::string> lines;
    if (!enabled()) return lines;
    File in(std::fopen((folder_ + "/" + name + ".list").c_str(), "rb"), &std::fclose);
    if (!in) return lines;
    std::string line;
    for (int c; (c = std::fgetc(in.get())) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
    }
    return lines;  // a last line without its end is a list cut short: left out
}

void PictureCache::StoreList(const std::string& name, const std::vector<std::string>& lines) const {
    if (!enabled()) return;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteWhole(folder_ + "/" + name + ".list", {{text.data(), text.size()}});
}

}  // namespace engine
