#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/Component.h"

// The publisher services the game calls. There is no publisher SDK on this
// machine: this is our own small local layer that does the least the game
// needs and logs what it was asked, so nothing pretends to be an advert network.
class Calyx : public engine::Component {
public:
    using Property = std::variant<int, float, std::string>;
    using Properties = std::map<std::string, Property>;

    Calyx();
    ~Calyx() override;
    static Calyx* instance() { return current; }

    // The player's A/B cohort, or none. Set from the command line (--cohort).
    static std::optional<std::string> GetPlayerCohort();
    static void SetPlayerCohort(std::optional<std::string> cohort);

    static void OnGameStarted();
    static void OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                               const Properties& contextProperties);

    // Cross-promotion of other games and the privacy-consent banner. There is
    // no advert network here: the layer only keeps whether each is shown.
    static void ShowCrossPromo();
    static void HideCrossPromo();
    static void ShowGDPRBanner();
    static bool IsCrossPromoShown() { return crossPromoShown; }
    static bool IsGDPRBannerShown() { return gdprBannerShown; }

    static int GamesStarted() { return gamesStarted; }
    static int GamesFinished() { return gamesFinished; }

private:
    static inline Calyx* current = nullptr;
    static inline std::optional<std::string> cohort;
    static inline int gamesStarted = 0;
    static inline int gamesFinished = 0;
    static inline bool crossPromoShown = false;
    static inline bool gdprBannerShown = false;
};
