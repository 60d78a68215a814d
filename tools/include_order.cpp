// Checks that includes point down the folder order written in the README.
//
//   include_order [--readme FILE] ROOT
//
// The README (ROOT/README.md unless given) holds two lines:
//   Folder order (includes point down only): engine → core → … → app
//   Engine-private headers: engine/render/gl/ engine/physics/ContactRecorder.h
// Every source file in a folder of the order may include its own folder and
// the folders before it. Outside the first folder (the engine), no file may
// include an engine-private header or a third-party library's header, or
// climb out of its folder with "../". Prints one line per fault and exits 1
// when there is any, 2 when the README or ROOT cannot be read, 0 otherwise.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The README line must begin with exactly this text once outer spaces are trimmed.
constexpr const char* ORDER_LINE = "Folder order (includes point down only):";
constexpr const char* PRIVATE_LINE = "Engine-private headers:";
constexpr const char* ARROW = "→";

// Headers of the libraries only the engine may see.
const std::vector<std::string> THIRD_PARTY_PREFIXES = {
    "SDL", "GL/", "GLES", "EGL/", "box2d/", "pugixml", "sqlite3", "stb_", "stb/",
};

// The position in the order is a folder's rank, and the first folder is treated as the engine
// whatever its name.
struct Rules {
    std::vector<std::string> order;         // lowest first
    std::vector<std::string> enginePrivate;  // a folder ends with '/'
};

std::string Trim(std::string s) {
    // std::isspace needs an unsigned char value; a negative char, as in the bytes of the arrow,
    // would be undefined behaviour.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // The reverse search stops at the last non-space character, and base() points just past it,
    // where erasing must start.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Reads both rule lines in one pass, and the first of each kind wins. A missing private line only
// leaves that list empty, but a missing or malformed order line sets the error and returns
// nothing.
std::optional<Rules> ReadRules(const fs::path& readme, std::string& error) {
    std::ifstream in(readme);
    if (!in) {
        error = "cannot read " + readme.string();
        return std::nullopt;
    }
    Rules rules;
    bool sawPrivate = false;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.rfind(ORDER_LINE, 0) == 0 && rules.order.empty()) {
            std::string chain = line.substr(std::string(ORDER_LINE).size());
            size_t at = 0;
            for (;;) {
                size_t next = chain.find(ARROW, at);
                // For " engine → core" the first arrow is at 8, so " engine " is cut out and
                // trimmed to "engine". The search goes on at 11, as the arrow takes three bytes in
                // UTF-8. With no arrow left, the length npos takes the rest.
                rules.order.push_back(Trim(chain.substr(at, next == std::string::npos ? next : next - at)));
                if (next == std::string::npos) break;
                at = next + std::string(ARROW).size();
            }
        } else if (line.rfind(PRIVATE_LINE, 0) == 0 && !sawPrivate) {
            sawPrivate = true;
            rules.enginePrivate = Words(line.substr(std::string(PRIVATE_LINE).size()));
        }
    }
    // Names are compared with the first part of an include path, so a name that is empty or holds
    // a space or slash could never match.
    if (rules.order.size() < 2 ||
        std::any_of(rules.order.begin(), rules.order.end(), [](const std::string& f) {
            return f.empty() || f.find_first_of(" /\\") != std::string::npos;
        })) {
        error = readme.string() + ": no line \"" + ORDER_LINE + " a → b → …\" naming two folders or more";
        return std::nullopt;
    }
    return rules;
}

bool IsSource(const fs::path& p) {
    static const std::vector<std::string> kinds = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return std::find(kinds.begin(), kinds.end(), p.extension().string()) != kinds.end();
}

struct Include {
    int line;
    bool quoted;
    std::string target;
};

// Reads line by line, without running the preprocessor, so includes inside any #if branch are
// found too.
std::vector<Include> IncludesOf(const fs::path& file) {
    // Spaces around the # are allowed, but nothing else before it, so an include behind "//" is
    // skipped. The opening mark is captured to tell quotes from angle brackets.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(file);
    std::vector<Include> found;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, directive)) found.push_back({number, m[1] == "\"", m[2]});
    }
    return found;
}

// Walks the folders in order and judges each include by the first rule that fits it, so one
// include gives at most one fault.
class Checker {
public:
    // With engine, core and app the ranks are 0, 1 and 2; a higher rank may include a lower one.
    Checker(fs::path root, Rules rules) : root_(std::move(root)), rules_(std::move(rules)) {
        for (size_t k = 0; k < rules_.order.size(); ++k) rank_[rules_.order[k]] = int(k);
    }

    int Run() {
        for (const std::string& folder : rules_.order) {
            fs::path dir = root_ / folder;
            // A folder that is named in the order but does not exist is passed over and is no
            // fault.
            if (!fs::is_directory(dir)) continue;
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
            // Directory iteration has no fixed order; sorting keeps the report the same from run
            // to run.
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) CheckFile(folder, file);
        }
        return faults_ == 0 ? 0 : 1;
    }

private:
    void CheckFile(const std::string& folder, const fs::path& file) {
        const bool inEngine = rank_.at(folder) == 0;
        for (const Include& inc : IncludesOf(file)) {
            // Holds in every folder, the first one included, and comes first because ".." is no
            // folder name to rank.
            if (inc.quoted && inc.target.rfind("../", 0) == 0) {
                Fault(file, inc, "climbs out of its folder; name the folder from the root instead");
                continue;
            }
            // Without a slash this is the whole target, which is why the tests below ask for a
            // slash as well.
            std::string top = inc.target.substr(0, inc.target.find('/'));
            if (inc.quoted && inc.target.find('/') != std::string::npos && rank_.count(top)) {
                // From core (1), "app/X.h" (2) is a fault, while "core/X.h" (1) and "engine/X.h"
                // (0) pass this test. The private list is asked only for engine headers included
                // from outside.
                if (rank_.at(top) > rank_.at(folder))
                    Fault(file, inc, folder + "/ includes " + top + "/, which comes after it in the order");
                else if (!inEngine && top == rules_.order.front() && IsEnginePrivate(inc.target))
                    Fault(file, inc, "is private to " + top + "/");
                continue;
            }
            // Catches real folders under the root that the order leaves out. A path whose first
            // part is no such folder goes on to the library check.
            if (inc.quoted && inc.target.find('/') != std::string::npos && fs::is_directory(root_ / top)) {
                Fault(file, inc, folder + "/ includes " + top + "/, which is not in the order");
                continue;
            }
            // Bracketed includes come straight here. "SDL2/SDL.h" matches the prefix "SDL";
            // "vector" matches none and passes.
            if (!inEngine && IsThirdParty(inc.target))
                Fault(file, inc, "is a third-party header; only " + rules_.order.front() + "/ may include it");
        }
    }

    // An entry ending in a slash covers all below it, so "engine/render/gl/" matches
    // "engine/render/gl/X.h". Other entries must equal the whole target.
    bool IsEnginePrivate(const std::string& target) const {
        for (const std::string& p : rules_.enginePrivate) {
            if (!p.empty() && p.back() == '/' ? target.rfind(p, 0) == 0 : target == p) return true;
        }
        return false;
    }

    static bool IsThirdParty(const std::string& target) {
        for (const std::string& prefix : THIRD_PARTY_PREFIXES)
            if (target.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Paths are printed relative to the root with forward slashes. The count decides the exit code
    // of Run().
    void Fault(const fs::path& file, const Include& inc, const std::string& why) {
        ++faults_;
        std::cout << fs::relative(file, root_).generic_string() << ":" << inc.line << ": " << inc.target << " "
                  << why << "\n";
    }

    fs::path root_;
    Rules rules_;
    std::map<std::string, int> rank_;
    int faults_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<fs::path> readme;
    // The option is accepted only in front of ROOT; once both its words are removed, ROOT must be
    // the one argument left.
    if (args.size() == 3 && args[0] == "--readme") {
        readme = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) {
        std::cerr << "usage: include_order [--readme FILE] ROOT\n";
        return 2;
    }
    fs::path root = args[0];
    if (!fs::is_directory(root)) {
        std::cerr << "include_order: " << root.string() << " is not a folder\n";
        return 2;
    }
    std::string error;
    auto rules = ReadRules(readme.value_or(root / "README.md"), error);
    if (!rules) {
        std::cerr << "include_order: " << error << "\n";
        return 2;
    }
    return Checker(root, *rules).Run();
}
