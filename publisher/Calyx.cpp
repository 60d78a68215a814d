#include "publisher/Calyx.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

Calyx::Calyx() {
    static bool hooked = [] {
        engine::Runtime::OnShutdown([] {
            gamesStarted = gamesFinished = 0;
            crossPromoShown = gdprBannerShown = false;
        });
        return true;
    }();
    (void)hooked;
    current = this;
}

Calyx::~Calyx() {
    if (current == this) current = nullptr;
}

std::optional<std::string> Calyx::GetPlayerCohort() { return cohort; }
void Calyx::SetPlayerCohort(std::optional<std::string> c) { cohort = std::move(c); }

void Calyx::OnGameStarted() {
    ++gamesStarted;
    engine::Log::Debug("publisher: game started");
}

void Calyx::OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                           const Properties&) {
    ++gamesFinished;
    engine::Log::Debug(std::string("publisher: game finished, complete=") + (levelComplete ? "yes" : "no") +
                       " score=" + std::to_string(score) + " properties=" + std::to_string(eventProperties.size()));
}

void Calyx::ShowCrossPromo() {
    if (!crossPromoShown) engine::Log::Info("publisher: cross-promotion shown");
    crossPromoShown = true;
}

void Calyx::HideCrossPromo() {
    if (crossPromoShown) engine::Log::Info("publisher: cross-promotion hidden");
    crossPromoShown = false;
}

void Calyx::ShowGDPRBanner() {
    // No consent is due on this machine: the banner is asked for and noted.
    if (!gdprBannerShown) engine::Log::Info("publisher: privacy banner requested");
    gdprBannerShown = true;
}
