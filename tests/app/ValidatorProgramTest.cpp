/*
 * Runs the real program's challenge validation on a small level file and judges it by exit status
 * and printed text. The fixture writes the file before each test and removes it afterwards, so the
 * tests share no state. Two tests go through Validate, which keeps standard output alone, and read
 * the result table from it; Rows reduces that table to what must match between runs. The test of
 * refused arguments calls RunCommand itself, because it reads the error output as well.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/helpers/ShellOutput.h"

namespace {

// Discards standard error, so the texts the callers search for must be printed on standard output.
CommandResult Validate(const std::string& arguments) {
    return RunCommand(SKYLOOP_BINARY " --headless --validate-challenges " + arguments + " 2>/dev/null");
}

// The table's rows, without the lines of faults between them.
std::string Rows(const std::string& out) {
    std::string rows;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        // A last line without a newline runs to the end of the text. It gets a newline like the
        // others, so a missing final newline makes no difference to a comparison.
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        // rfind with position 0 matches only at the start of the line, so a row that merely
        // contains the word is kept.
        if (line.rfind("fault:", 0) != 0) rows += line + "\n";
        at = end + 1;
    }
    return rows;
}

class ValidatorProgramTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    void SetUp() override {
        // A level a player wins, one no one can (its ring is above the
        // ceiling), and a moving one whose play depends on what came before
        // were the levels not played apart.
        path_ = ::testing::TempDir() + "skyloop-validate-" + std::to_string(getpid()) + ".xml";
        const std::string desc = "<description value=\"Pass every hoop!\"/>";
        // The stream is a temporary, closed at the end of this statement, so the whole file is
        // written before the program is started on it.
        std::ofstream(path_) << "<levels>"
                                "<challenge>" + desc + "<saveID value=\"1\"/><hoop value=\"static\"/>"
                                "<hoop value=\"static\"><height value=\"2\"/></hoop></challenge>"
                                "<challenge>" + desc + "<saveID value=\"2\"/><hoop value=\"static\">"
                                "<height value=\"12\"/></hoop></challenge>"
                                "<challenge>" + desc + "<saveID value=\"3\"/><timeScale value=\"0.8\"/>"
                                "<hoop value=\"lateral\"><speed value=\"1.5\"/></hoop>"
                                "<hoop value=\"vertical\"><height value=\"1\"/></hoop></challenge>"
                                "</levels>";
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST_F(ValidatorProgramTest, AnUnwinnableLevelFailsTheRunAndTheOthersAreWonInBothLists) {
    // Level 2 alone must bring the exit status to 1, with one fault for each list.
    CommandResult r = Validate("--tries 2 --challenges " + path_);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("fault: level 2 was never won in the normal list"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fault: level 2 was never won in the mirrored list"), std::string::npos) << r.out;
    // The spacing is part of the match, so a change to the table's column widths has to be made
    // here too.
    for (const char* won : {"    1  Easy        2", "    3  Easy        2"}) {
        size_t row = r.out.find(won);
        ASSERT_NE(row, std::string::npos) << won << "\n" << r.out;
        // Cuts out the single row first, so that the wins of another level cannot satisfy the
        // check. With two tries, 2/2 twice means every try was won in both lists.
        EXPECT_NE(r.out.substr(row, r.out.find('\n', row) - row).find("2/2       2/2"), std::string::npos) << r.out;
    }
    EXPECT_EQ(r.out.find("fault: level 1"), std::string::npos) << r.out;
}

TEST_F(ValidatorProgramTest, ResultsAreTheSameHoweverManyProcessesPlayAndWhicheverLevelsAreChosen) {
    std::string alone = Validate("--tries 3 --jobs 1 --challenges " + path_).out;
    std::string together = Validate("--tries 3 --jobs 3 --challenges " + path_).out;
    ASSERT_NE(alone.find("    3  Easy"), std::string::npos) << alone;
    // Level 2 produces fault lines in both runs; only the table rows are compared.
    EXPECT_EQ(Rows(alone), Rows(together));
    // One level picked out plays as it does among the others.
    std::string picked = Validate("--tries 3 --levels 3 --challenges " + path_).out;
    // The row must be present: substr throws when find returned npos. That is why both outputs are
    // asserted to contain it before this is called.
    auto rowOf3 = [](const std::string& out) { size_t at = out.find("    3  Easy"); return out.substr(at, out.find('\n', at) - at); };
    ASSERT_NE(picked.find("    3  Easy"), std::string::npos) << picked;
    EXPECT_EQ(rowOf3(picked), rowOf3(alone));
    // Level 1 must be missing, which shows that --levels really narrowed the run.
    EXPECT_EQ(picked.find("    1  Easy"), std::string::npos) << picked;
}

TEST_F(ValidatorProgramTest, BadLevelListsAreRefused) {
    // The text in says is searched for as a part of the output. A list that cannot be parsed exits
    // with 2, while a well-formed one naming a level outside the file's 1 to 3 exits with 1.
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--levels 1,x", 2, "--levels: \"1,x\" is not a list of level numbers such as 3,7,12"},
        {"--levels 9", 1, "fault: --levels: the file has no level 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandResult r = RunCommand(SKYLOOP_BINARY " --headless --validate-challenges --tries 1 --challenges " + path_ +
                                     " " + c.arguments + " 2>&1");
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // The validation switch is left out on purpose: --jobs alone must be refused, not ignored.
    CommandResult r = RunCommand(SKYLOOP_BINARY " --headless --jobs 2 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--jobs and --levels go with --validate-challenges"), std::string::npos) << r.out;
}

}  // namespace
