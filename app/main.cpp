/*
 * Turns the command line into one action, and what that action returns becomes the exit status: 2
 * for arguments that don't parse, 0 after printing help or version.
 */
#include <cstdio>

#include "app/AnalyticsSummary.h"
#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    CommandLineError error;
    auto options = ParseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "skyloop: %s\n", error.message.c_str());
        return 2;
    }
    // Tested before version, so help wins when both are given.
    if (options->help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("skyloop %s\n", SKYLOOP_VERSION);
        return 0;
    }
    if (options->analyticsSummary) return PrintAnalyticsSummary(options->dataDir);
    return RunProgram(*options);
}
