/*
 * Plays the chosen levels with the bot, try by try, and turns the results into a table and an exit
 * status. Preparation waits for the menu, gathers faults and picks the levels. With several levels
 * and no frame limit it then plays them in child processes and merges the rows they print.
 * Otherwise BeforeFrame steps through the phases Start, Playing and Returning, while Observe
 * counts each game over and moves try_, mode_ and level_ on. Both ways leave their results in
 * levels_ and faults_, which Report reads once done_ is set.
 */
#include "app/ChallengeValidator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "app/Autopilot.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengeParser.h"
#include "challenges/ChallengesPage.h"
#include "challenges/LevelChecks.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/MenuPage.h"

namespace {

const char* DifficultyName(Challenge::Difficulty d) {
    switch (d) {
        case Challenge::Difficulty::Easy: return "Easy";
        case Challenge::Difficulty::Medium: return "Medium";
        case Challenge::Difficulty::Hard: return "Hard";
    }
    return "?";
}

// The level's rules in a few words for the table.
std::string Rules(const Challenge& c) {
    std::string r;
    // Puts a space before every word but the first, so r stays empty when no rule applies and the
    // table shows "-".
    auto add = [&r](const std::string& s) { r += (r.empty() ? "" : " ") + s; };
    // An equality test is shown even for zero, as "=0"; any other condition shows only a positive
    // amount, as ">2".
    if (c.testCondition == Challenge::Condition::Equal) add("=" + std::to_string(c.swishAmount));
    else if (c.swishAmount > 0) add(">" + std::to_string(c.swishAmount));
    switch (c.mirror) {
        case Challenge::MirrorMode::Horizontal: add("mirror"); break;
        case Challenge::MirrorMode::Vertical: add("upside-down"); break;
        case Challenge::MirrorMode::Both: add("both-flips"); break;
        default: break;
    }
    if (c.narrow) add("narrow");
    if (c.pixel) add("pixel");
    if (c.invisible) add("invisible");
    if (c.gravityCentered) add("centred-gravity");
    if (c.flapCentered) add("centred-flap");
    if (c.defaultTimeScale != 1) add("time");
    // Gathered over all hoops first, so that a word appears once however many hoops call for it.
    bool moving = false, wtf = false, triggers = false, fromRight = false;
    for (const AbstractHoop& h : c.hoops()) {
        moving |= h.type == "vertical" || h.type == "lateral";
        wtf |= h.type == "wtf";
        triggers |= !h.GetTriggers().empty();
        fromRight |= h.fromRight;
    }
    if (moving) add("moving");
    if (wtf) add("wtf");
    if (triggers) add("triggers");
    if (fromRight) add("fromRight");
    if (c.hasContinue) add("continue");
    return r.empty() ? "-" : r;
}

// The cores this process may run on (a CPU mask narrows them).
int UsableCores() {
#ifndef __EMSCRIPTEN__
    cpu_set_t set;
    // When the mask cannot be read, the count falls back to one core.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return 1;
}

}  // namespace

// The bot is held by reference and must outlive the validator; the options are a copy.
ChallengeValidator::ChallengeValidator(Autopilot& bot, const Options& options, uint64_t seed)
    : bot_(bot), options_(options), tries_(options.tries), seed_(seed) {}

// False means "not ready yet", and BeforeFrame calls again at the next frame. True means
// preparation is over, for good or ill; done_ then tells whether anything is left to play in this
// process.
bool ChallengeValidator::Prepare() {
    // The level file is read by the menu's first frame, as in a game.
    if (!ChallengesMenuButton::i || App::GetState() != App::State::Menu) return false;
    if (!ChallengeParser::IsLoaded()) {
        // Without an error text the file is simply not read yet. With one there is nothing to
        // play, so the text becomes a fault and the run ends here.
        if (ChallengesMenuButton::i->LoadError().empty()) return false;
        faults_.push_back(ChallengesMenuButton::i->LoadError());
        done_ = true;
        return true;
    }
    try {
        auto texts = LanguageTexts::Read(engine::Resources::LoadText("language"));
        // This assignment replaces the whole list, so it must come before the faults pushed below.
        // An exception costs only these checks: the levels are still played.
        faults_ = CheckLevels(texts);
    } catch (const std::exception& e) {
        faults_.push_back(std::string("language file: ") + e.what());
    }
    const std::vector<int>& only = options_.levels;
    for (int n : only)
        if (n > ChallengeParser::LevelsInFile() || !Challenge::Find(n))
            faults_.push_back("--levels: the file has no level " + std::to_string(n));
    // Walks the file's numbers rather than the wanted ones, so "--levels 7,3,7" plays level 3 and
    // then level 7, once each. The walk ends at the first number Find does not know.
    for (int n = 1; n <= ChallengeParser::LevelsInFile() && Challenge::Find(n); ++n) {
        if (Challenge::Find(n)->GetHoopCount() == 0) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), n) == only.end()) continue;
        Level l;
        l.number = n;
        levels_.push_back(l);
    }
    bot_.acceptContinue = false;  // a win is a win without a second chance
    done_ = levels_.empty();
    // Never more jobs than levels: 8 usable cores and 3 levels give 3 jobs.
    int jobs = std::min(options_.jobs > 0 ? options_.jobs : UsableCores(), int(levels_.size()));
#ifndef __EMSCRIPTEN__
    // (A browser has no processes: there the levels play one after another.)
    // A run cut short by --frames stays in this process, where its frames are counted.
    if (!done_ && levels_.size() > 1 && !options_.frames) {
        PlayInChildren(jobs);
        done_ = true;
    }
#endif
    return true;
}

#ifndef __EMSCRIPTEN__
namespace {

// A child process of this program whose stdout and stderr are read back.
struct Child {
    pid_t pid = -1;
    // An output of -1 is closed; a started child counts as finished when both are.
    int out = -1, err = -1;
    std::string stdoutText, stderrText;
};

// Starts this same program with its two outputs going into pipes. On failure the pipes are closed
// again and the child keeps -1 for its process and both outputs.
bool Spawn(std::vector<std::string> argv, Child& child) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0) return false;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The actions run in the order they were added, so the pipe ends are closed only after they
    // have been copied onto stdout and stderr.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    // The call wants a null-terminated array of writable strings. argv is this function's own
    // copy, so the pointers hold until the call returns.
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // The path names the running program itself, wherever it was started from; argv[0] is only a
    // label. Handing over environ lets settings made through the environment reach the child as
    // well.
    int rc = posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must let go of the write ends: a read reports the end only when no process holds
    // one, and children started later would inherit them too.
    close(outPipe[1]);
    close(errPipe[1]);
    child.out = outPipe[0];
    child.err = errPipe[0];
    if (rc != 0) {
        close(child.out);
        close(child.err);
        child.out = child.err = child.pid = -1;
        return false;
    }
    return true;
}

// Reads what the running children print; returns once one of them has
// closed both its outputs (and so is done), or when none is left running.
void ReadSome(std::vector<Child*>& running) {
    std::vector<pollfd> fds;
    std::vector<std::pair<Child*, bool>> owners;  // the child, whether it is its stdout
    for (Child* c : running) {
        if (c->out >= 0) fds.push_back({c->out, POLLIN, 0}), owners.push_back({c, true});
        if (c->err >= 0) fds.push_back({c->err, POLLIN, 0}), owners.push_back({c, false});
    }
    if (fds.empty() || poll(fds.data(), fds.size(), -1) < 0) return;
    for (size_t k = 0; k < fds.size(); ++k) {
        // Any event counts, not just POLLIN: a child that has exited may raise only a hang-up, and
        // the read then returns 0 and leads to the close below.
        if (!fds[k].revents) continue;
        auto [child, isOut] = owners[k];
        char buffer[4096];
        ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
        if (n > 0) {
            (isOut ? child->stdoutText : child->stderrText).append(buffer, size_t(n));
            continue;
        }
        close(fds[k].fd);
        (isOut ? child->out : child->err) = -1;
    }
}

}  // namespace

// Fills the free slots, reads a round of output, then collects the children that have finished,
// until none is waiting or running. Rows find their level by number, so the order in which
// children finish does not change the table.
void ChallengeValidator::PlayInChildren(int jobs) {
    // Each level in a process of its own, so that its results are the same
    // however many play at once and whichever played before.
    std::vector<Child> children{levels_.size()};
    // These point into children, which never grows, so they stay valid; a child's index there is
    // also its level's index in levels_.
    std::vector<Child*> running;
    size_t next = 0;
    auto finish = [this](size_t k, Child& c) {
        int status = 0;
        waitpid(c.pid, &status, 0);
        std::istringstream lines(c.stdoutText);
        // Other lines on stdout do no harm: ReadRow turns down whatever does not start with "row".
        for (std::string line; std::getline(lines, line);) ReadRow(line);
        // A child in row mode reports 0 even when it lost every try, so another status means that
        // it broke off, not that the level is hard.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            faults_.push_back("the validator process for level " + std::to_string(levels_[k].number) +
                              " stopped (status " + std::to_string(status) + "): " + c.stderrText);
    };
    while (next < levels_.size() || !running.empty()) {
        while (next < levels_.size() && int(running.size()) < jobs) {
            // The base seed goes along unchanged, as StartTry derives the seed of every try from
            // it and the level's number.
            std::vector<std::string> argv = {"skyloop", "--headless", "--validate-challenges", "--validator-rows",
                                             "--tries", std::to_string(tries_), "--levels",
                                             std::to_string(levels_[next].number), "--seed", std::to_string(seed_)};
            auto pass = [&argv](const char* flag, const std::string& value) {
                // An option that was not given is left out, so the child falls back to the same
                // default.
                if (!value.empty()) argv.insert(argv.end(), {flag, value});
            };
            pass("--challenges", options_.challengesFile);
            pass("--resources", options_.resources);
            pass("--language", options_.language);
            pass("--cohort", options_.cohort);
            pass("--date", options_.date);
            if (options_.consentApplies) argv.push_back("--consent-applies");
            if (Spawn(argv, children[next])) running.push_back(&children[next]);
            else faults_.push_back("cannot start a validator process for level " + std::to_string(levels_[next].number));
            // Moves on even after a failed start, so a level is not tried for ever; its zero tries
            // also show up in the check at the end.
            ++next;
        }
        ReadSome(running);
        for (size_t r = 0; r < running.size();) {
            Child& c = *running[r];
            if (c.out >= 0 || c.err >= 0) {
                ++r;
                continue;
            }
            finish(size_t(&c - children.data()), c);
            // The next child slides into place r, so r must not advance here.
            running.erase(running.begin() + long(r));
        }
    }
    for (const Level& l : levels_)
        if (l.tries[NORMAL] == 0 && l.tries[MIRROR] == 0 && l.tries[HUMAN] == 0)
            faults_.push_back("level " + std::to_string(l.number) + " was not played");
}
#else
void ChallengeValidator::PlayInChildren(int) {}
#endif

// A row a child printed: "row LEVEL wins tries (per mode) frames...".
bool ChallengeValidator::ReadRow(const std::string& line) {
    // For example "row 7 1 1 0 1 1 1 903" says: level 7, normal 1 win in 1 try, mirror 0 in 1,
    // human 1 in 1, and one full-skill win after 903 frames.
    std::istringstream in(line);
    std::string word;
    int number = 0;
    if (!(in >> word >> number) || word != "row") return false;
    auto it = std::find_if(levels_.begin(), levels_.end(), [number](const Level& l) { return l.number == number; });
    if (it == levels_.end()) return false;
    // Filled aside and stored only when every mode has been read, so a row cut short leaves the
    // level with zero tries.
    Level l;
    l.number = number;
    for (int m = 0; m < MODES; ++m)
        if (!(in >> l.wins[size_t(m)] >> l.tries[size_t(m)])) return false;
    for (long f; in >> f;) l.winFrames.push_back(f);
    *it = l;
    return true;
}

bool ChallengeValidator::BeforeFrame(long frame) {
    frame_ = frame;
    if (!prepared_) {
        prepared_ = Prepare();
        // No try starts in this frame. When the children have already played everything, this ends
        // the run at once.
        return !done_;
    }
    if (done_) return false;
    switch (phase_) {
        case Phase::Start:
            if (App::GetState() == App::State::Menu) StartTry();
            break;
        case Phase::Playing:
            // A try that runs too long is ended as a failure, so that one level cannot hold up the
            // run.
            if (frame - startFrame_ > MAX_FRAMES_PER_TRY) Neuron::GameOver(GameOverType::Fail);
            else if (App::GetState() != App::State::Menu) bot_.BeforeFrame(frame);
            break;
        case Phase::Returning:
            if (App::GetState() == App::State::Menu) phase_ = Phase::Start;
            break;
    }
    return !done_;
}

void ChallengeValidator::StartTry() {
    Level& l = levels_[level_];
    Challenge* level = Challenge::Find(l.number);
    // A seed of its own for every try, the same for every run of the validator.
    uint64_t seed = seed_ * 1000003u + uint64_t(l.number) * 7919u + uint64_t(mode_) * 131u + uint64_t(try_);
    // The game's random source and the bot start from the same number: seed 1, level 3, mirror
    // mode (1) and try 2 give 1000003 + 23757 + 131 + 2 = 1023893.
    engine::Random::Seed(seed);
    bot_.Seed(seed);
    bot_.StartOver();
    // The slow motion after the last try may have left part of a physics
    // step pending; a try starts on a whole one, wherever it is played.
    engine::Runtime::Current().clock.physicsAccumulator = 0;
    // Set at every try, because the human mode before it leaves the skill lowered.
    bot_.skill = mode_ == HUMAN ? HUMAN_SKILL : 1.0f;
    MenuPage::i->OpenChallengesPage();
    if (ChallengesPage::i) {
        ChallengesPage::i->ShowSubpage(mode_ == MIRROR ? "Mirror" : "Normal");
        ChallengesPage::i->FinishFlip();
    }
    level->Select();
    if (ChallengeDescriptionPage::i) ChallengeDescriptionPage::i->PlayChallenge();
    startFrame_ = frame_;
    phase_ = Phase::Playing;
}

void ChallengeValidator::Observe(const Neuron::Raise& r, long frame) {
    // An offer of a second chance does not end the try, and the phase test keeps a try from being
    // counted twice on the way back to the menu.
    if (phase_ != Phase::Playing || r.event != Neuron::Event::GameOver || r.type == GameOverType::CanContinue) return;
    Level& l = levels_[level_];
    ++l.tries[size_t(mode_)];
    if (r.type == GameOverType::Success) {
        ++l.wins[size_t(mode_)];
        if (mode_ != HUMAN) l.winFrames.push_back(frame - startFrame_);
    }
    phase_ = Phase::Returning;
    // Counts like an odometer: tries turn fastest, then modes, then levels. With 20 tries a level
    // takes 60 plays before the next one begins.
    if (++try_ < tries_) return;
    try_ = 0;
    if (++mode_ < MODES) return;
    mode_ = NORMAL;
    if (++level_ >= levels_.size()) done_ = true;
}

int ChallengeValidator::Report() const {
    if (options_.validatorRows) {
        // For the parent validator, which checks the file and judges the results itself.
        for (const Level& l : levels_) {
            std::printf("row %d", l.number);
            for (int m = 0; m < MODES; ++m) std::printf(" %d %d", l.wins[size_t(m)], l.tries[size_t(m)]);
            for (long f : l.winFrames) std::printf(" %ld", f);
            std::printf("\n");
        }
        return 0;
    }
    int status = faults_.empty() ? 0 : 1;
    for (const std::string& f : faults_) std::printf("fault: %s\n", f.c_str());
    std::printf("%5s  %-6s  %5s  %-44s  %8s  %8s  %8s  %7s\n", "level", "diff", "hoops", "rules", "normal", "mirror",
                "human", "frames");
    std::map<Challenge::Difficulty, std::pair<double, int>> human;  // sum of rates, levels
    for (const Level& l : levels_) {
        const Challenge& c = *Challenge::Find(l.number);
        auto cell = [&](int m) { return std::to_string(l.wins[size_t(m)]) + "/" + std::to_string(l.tries[size_t(m)]); };
        std::vector<long> f = l.winFrames;
        std::sort(f.begin(), f.end());
        // With an even number of wins this takes the upper of the two middle values: 600, 700, 800
        // and 900 give 800.
        std::string median = f.empty() ? "-" : std::to_string(f[f.size() / 2]);
        std::printf("%5d  %-6s  %5d  %-44s  %8s  %8s  %8s  %7s\n", l.number, DifficultyName(c.difficulty),
                    c.GetHoopCount(), Rules(c).c_str(), cell(NORMAL).c_str(), cell(MIRROR).c_str(), cell(HUMAN).c_str(),
                    median.c_str());
        if (l.tries[HUMAN] > 0) {
            auto& h = human[c.difficulty];
            // Every level weighs the same whatever its number of tries: rates of 10/20 and 20/20
            // add up to 1.5 over two levels, a mean of 75%.
            h.first += double(l.wins[HUMAN]) / l.tries[HUMAN];
            ++h.second;
        }
        for (int m : {NORMAL, MIRROR}) {
            // Only a level that was tried and never won is a fault here. The human mode is left
            // out: losing at a person's skill lowers the mean but not the exit status.
            if (l.tries[size_t(m)] > 0 && l.wins[size_t(m)] == 0) {
                std::printf("fault: level %d was never won in the %s list\n", l.number, m == NORMAL ? "normal" : "mirrored");
                status = 1;
            }
        }
    }
    std::printf("human skill %.2f, mean win rate:", double(HUMAN_SKILL));
    for (auto d : {Challenge::Difficulty::Easy, Challenge::Difficulty::Medium, Challenge::Difficulty::Hard}) {
        auto it = human.find(d);
        if (it != human.end()) std::printf("  %s %.0f%%", DifficultyName(d), 100 * it->second.first / it->second.second);
    }
    std::printf("\n");
    return status;
}
