#include "app/ChallengeValidator.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/Autopilot.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengeParser.h"
#include "challenges/ChallengesPage.h"
#include "challenges/LevelChecks.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "engine/Random.h"
#include "engine/Resources.h"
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
    auto add = [&r](const std::string& s) { r += (r.empty() ? "" : " ") + s; };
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

}  // namespace

bool ChallengeValidator::Prepare() {
    // The level file is read by the menu's first frame, as in a game.
    if (!ChallengesMenuButton::i || App::GetState() != App::State::Menu) return false;
    if (!ChallengeParser::IsLoaded()) {
        if (ChallengesMenuButton::i->LoadError().empty()) return false;
        faults_.push_back(ChallengesMenuButton::i->LoadError());
        done_ = true;
        return true;
    }
    try {
        auto texts = LanguageTexts::Read(engine::Resources::LoadText("language"));
        faults_ = CheckLevels(texts);
    } catch (const std::exception& e) {
        faults_.push_back(std::string("language file: ") + e.what());
    }
    for (int n = 1; n <= ChallengeParser::LevelsInFile() && Challenge::Find(n); ++n) {
        if (Challenge::Find(n)->GetHoopCount() == 0) continue;
        Level l;
        l.number = n;
        levels_.push_back(l);
    }
    bot_.acceptContinue = false;  // a win is a win without a second chance
    done_ = levels_.empty();
    return true;
}

bool ChallengeValidator::BeforeFrame(long frame) {
    frame_ = frame;
    if (!prepared_) {
        prepared_ = Prepare();
        return !done_;
    }
    if (done_) return false;
    switch (phase_) {
        case Phase::Start:
            if (App::GetState() == App::State::Menu) StartTry();
            break;
        case Phase::Playing:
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
    engine::Random::Seed(seed);
    bot_.Seed(seed);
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
    if (phase_ != Phase::Playing || r.event != Neuron::Event::GameOver || r.type == GameOverType::CanContinue) return;
    Level& l = levels_[level_];
    ++l.tries[size_t(mode_)];
    if (r.type == GameOverType::Success) {
        ++l.wins[size_t(mode_)];
        if (mode_ != HUMAN) l.winFrames.push_back(frame - startFrame_);
    }
    phase_ = Phase::Returning;
    if (++try_ < tries_) return;
    try_ = 0;
    if (++mode_ < MODES) return;
    mode_ = NORMAL;
    if (++level_ >= levels_.size()) done_ = true;
}

int ChallengeValidator::Report() const {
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
        std::string median = f.empty() ? "-" : std::to_string(f[f.size() / 2]);
        std::printf("%5d  %-6s  %5d  %-44s  %8s  %8s  %8s  %7s\n", l.number, DifficultyName(c.difficulty),
                    c.GetHoopCount(), Rules(c).c_str(), cell(NORMAL).c_str(), cell(MIRROR).c_str(), cell(HUMAN).c_str(),
                    median.c_str());
        if (l.tries[HUMAN] > 0) {
            auto& h = human[c.difficulty];
            h.first += double(l.wins[HUMAN]) / l.tries[HUMAN];
            ++h.second;
        }
        for (int m : {NORMAL, MIRROR}) {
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
