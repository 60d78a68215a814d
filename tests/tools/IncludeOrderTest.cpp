/*
 * Runs the include-order checker as a separate program on small source trees and compares its exit
 * code and its whole output. Each tree is a temporary copy of the clean fixture, with the files of
 * one fault laid over it where a case asks for one. The exit code tells three results apart: 0 for
 * a clean tree, 1 for a broken rule and 2 for a readme that gives no usable order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path FIXTURES = fs::path(SKYLOOP_SOURCE_DIR) / "tests/tools/include_order";

// An exitCode of -1 means that the checker could not be started or did not exit normally.
struct Outcome {
    int exitCode;
    std::string output;
};

Outcome Check(const fs::path& root, const fs::path& readme = FIXTURES / "README.md") {
    // The command goes through a shell: the single quotes keep paths with spaces whole, and 2>&1
    // brings error messages into the same output.
    std::string command = std::string(INCLUDE_ORDER_BINARY) + " --readme '" + readme.string() + "' '" +
                          root.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    std::array<char, 512> chunk{};
    while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
    // pclose gives a wait status, not an exit code; WEXITSTATUS is valid only when WIFEXITED
    // holds.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The clean tree with one case's files laid over it, in a fresh folder.
class Tree {
public:
    explicit Tree(const std::string& fault) {
        // The process id keeps test programs running side by side apart. Within one process two
        // trees with the same fault would share a folder, so only one may live at a time.
        path_ = fs::temp_directory_path() / ("include_order_" + std::to_string(getpid()) + "_" + fault);
        fs::remove_all(path_);
        fs::copy(FIXTURES / "clean", path_, fs::copy_options::recursive);
        // With an empty name the source would be the faults folder itself, and every case would be
        // copied in.
        if (!fault.empty())
            fs::copy(FIXTURES / "faults" / fault, path_,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~Tree() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(IncludeOrderTest, TheCleanTreePasses) {
    Tree tree("");
    Outcome out = Check(tree.path());
    EXPECT_EQ(out.exitCode, 0) << out.output;
    EXPECT_EQ(out.output, "");
}

TEST(IncludeOrderTest, EachFaultIsNamedByFileAndLine) {
    struct Case {
        const char* fault;
        const char* line;  // the one line the checker must print
    };
    const Case cases[] = {
        {"upward", "core/Core.h:4: ui/Page.h core/ includes ui/, which comes after it in the order"},
        {"engine_into_game", "engine/Engine.h:3: core/Core.h engine/ includes core/, which comes after it in the order"},
        {"private_folder", "ui/Page.h:3: engine/gl/GlThing.h is private to engine/"},
        {"private_file", "core/Core.h:2: engine/Hidden.h is private to engine/"},
        {"third_party", "ui/Page.h:3: box2d/box2d.h is a third-party header; only engine/ may include it"},
        {"climbing", "ui/Page.h:2: ../core/Core.h climbs out of its folder; name the folder from the root instead"},
        {"outside_order", "core/Core.h:2: tests/Helper.h core/ includes tests/, which is not in the order"},
    };
    for (const Case& c : cases) {
        Tree tree(c.fault);
        Outcome out = Check(tree.path());
        EXPECT_EQ(out.exitCode, 1) << c.fault;
        // Compares the whole output, so a second complaint fails the case as well.
        EXPECT_EQ(out.output, std::string(c.line) + "\n") << c.fault;
    }
}

TEST(IncludeOrderTest, AReadmeWithoutAnOrderIsAnError) {
    Tree tree("");
    fs::path readme = tree.path() / "README.md";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // checker reads it. Its order names one folder, and the checker needs two.
    std::ofstream(readme) << "# A project\n\nFolder order (includes point down only): engine\n";
    Outcome out = Check(tree.path(), readme);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.output.find("naming two folders or more"), std::string::npos) << out.output;
    out = Check(tree.path(), tree.path() / "missing.md");
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.output.find("cannot read"), std::string::npos) << out.output;
}

}  // namespace
