#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengesPage.h"
#include "core/Challenge.h"
#include "challenges/FinishLine.h"
#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "run/Bobble.h"
#include "run/GameCamera.h"
#include "run/HoopSpawner.h"
#include "run/HoopKinds.h"
#include "run/IHoop.h"
#include "run/Parameters.h"
#include "skins/SkinUnlockedPage.h"
#include "ui/ConsentPage.h"
#include "ui/ContinuePage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"

using engine::Vec2;

namespace {

// How closely the ball must follow a plan for the bot to keep it.
constexpr float PLAN_TOLERANCE = 0.01f;
// Room kept above the ring's top while hovering toward it.
constexpr float HOVER_MARGIN = 0.6f;
// Room kept below the ceiling at the top of a hovering arc.
constexpr float CEILING_MARGIN = 0.3f;
// Room beside the rims beyond which a pass is not thought any better.
constexpr float CLEARANCE_CAP = 0.5f;
// Scores at or below this are failures; passes score their clearance.
constexpr float FAILED = -10;
// While nothing gets through, the fewest steps between two searches.
constexpr int RETRY_STEPS = 6;
// With less room than this beside the rims, other kinds of plan are tried too.
constexpr float MIN_CLEARANCE = 0.2f;
// The longest quick run of taps a plan ends with.
constexpr int MAX_FINAL_TAPS = 3;

// The ball between two steps of a simulated flight.
struct Sim {
    Vec2 position, velocity;
    float parameter = 0, factor = 0;  // a sliding ring's place and speed
    long sinceTap = 0;                // frames since the last tap, as the bot counts them
    bool inPassArea = false;
    float clearance = CLEARANCE_CAP;
    float farClearance = CLEARANCE_CAP;  // to the rim further along the flight
};

float SegmentPointDistance(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len2 = ab.Dot(ab);
    float t = len2 > 1e-12f ? std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).Length();
}

// One frame: the physics step with the velocity as it stands, then the tap
// (the game reads presses after physics), then the sliding ring's move.
// Returns true when the flight ends here, with its outcome.
// `last` is set when no tap follows: a ball going away under the ring is
// then given up.
bool Advance(Sim& s, bool tap, bool last, const Autopilot::Flight& f, const Autopilot::Ring& ring,
             Autopilot::Outcome& out) {
    const float h = f.step;
    float g = f.gravity;
    if (f.gravityCentered) g = s.position.y >= 0 ? -std::fabs(f.gravity) : std::fabs(f.gravity);
    Vec2 v = s.velocity + Vec2{0, g * h};
    v = v * (1.0f / (1.0f + h * f.drag));
    Vec2 from = s.position;
    Vec2 to = from + v * h;
    Vec2 offset = ring.slides ? ring.slide * (s.parameter - ring.parameter) : Vec2{};

    const float touch = f.radius + ring.rimRadius;
    const int far = ring.rims[1].x > ring.rims[0].x ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        Vec2 r = ring.rims[k] + offset;
        // Only the near rims matter, and only closer than the room a pass can have.
        Vec2 near = to - r;
        if (near.Dot(near) > (touch + 2 * CLEARANCE_CAP) * (touch + 2 * CLEARANCE_CAP)) continue;
        float d = SegmentPointDistance(from, to, r) - touch;
        if (f.touchRim && k == far) s.farClearance = std::min(s.farClearance, d);
        else s.clearance = std::min(s.clearance, d);
    }
    bool ended = false;
    if (to.y - f.radius <= f.groundY) {
        out = Autopilot::Outcome::Ground;
        ended = true;
    } else if (to.y + f.radius >= f.ceilingY) {
        out = Autopilot::Outcome::Ceiling;
        ended = true;
    } else if (std::fabs(to.x - ring.missX) <= ring.missHalfWidth + f.radius) {
        out = Autopilot::Outcome::Missed;
        ended = true;
    } else {
        // The physics finds a trigger's overlap at the start of its step, from
        // where the last step left the ball; the ball then judges above or
        // below from where this step leaves it.
        Vec2 centre = ring.passCentre + offset;
        Vec2 rel = from - centre;
        float along = rel.Dot(ring.passAxis), across = rel.Dot(ring.passUp);
        float dx = std::max(std::fabs(along) - ring.passHalfSize.x, 0.0f);
        float dy = std::max(std::fabs(across) - ring.passHalfSize.y, 0.0f);
        bool inside = dx * dx + dy * dy < f.radius * f.radius;
        float up = (to - centre).Dot(ring.passUp);
        if (inside && !s.inPassArea && up < 0) {
            out = Autopilot::Outcome::FromBelow;
            ended = true;
        } else if (!inside && s.inPassArea && up < 0) {
            out = Autopilot::Outcome::Pass;
            ended = true;
        } else if (last && !inside && ring.passUp.y > 0.2f && up < -(ring.passHalfSize.y + f.radius)) {
            // Under the ring's plane and drawing away: gravity only adds to that.
            float ringSpeed = ring.slides ? ring.slide.Dot(ring.passUp) * s.factor : 0.0f;
            if (v.Dot(ring.passUp) < ringSpeed) {
                out = Autopilot::Outcome::Under;
                ended = true;
            }
        }
        s.inPassArea = inside;
    }
    s.position = to;
    float flap = f.flapCentered && to.y < 0 ? -f.flapForce : f.flapForce;
    s.velocity = tap ? Vec2{f.scrollSpeed, flap} : v;
    s.sinceTap = tap ? 1 : s.sinceTap + 1;
    if (ring.slides) {
        s.parameter += h * s.factor;
        if ((s.factor > 0 && s.parameter > ring.bound) || (s.factor <= 0 && s.parameter < -ring.bound))
            s.factor = -s.factor;
    }
    return ended;
}

// After a pass the ring is out of play; the bot sees the next hoop a frame
// later and can tap once the spacing allows. Whether the ball clears the
// ground until that tap lifts it, with a frame to spare.
bool Recovers(Sim s, const Autopilot::Flight& f) {
    for (int k = 0; k < Autopilot::MIN_FRAMES_BETWEEN_TAPS + 2; ++k) {
        Vec2 v = (s.velocity + Vec2{0, f.gravity * f.step}) * (1.0f / (1.0f + f.step * f.drag));
        s.position += v * f.step;
        if (s.position.y - f.radius <= f.groundY) return false;
        bool tap = k >= 1 && s.sinceTap >= Autopilot::MIN_FRAMES_BETWEEN_TAPS;
        if (tap) return true;
        s.velocity = v;
        ++s.sinceTap;
    }
    return true;
}

// When a rim must be touched: the best flight drops into the ring and just
// brushes the far rim, which turns the ball back in over the net; the near
// rim is kept clear as in any pass.
float TouchScore(const Sim& s, const Autopilot::Flight& f) {
    float score = CLEARANCE_CAP - std::fabs(s.farClearance + f.touchDepth) * 3;
    return std::min(score, s.clearance);
}

void Record(Autopilot::Plan& plan, int k, bool tap, const Sim& s) {
    plan.tapAt[size_t(k)] = tap;
    plan.position[size_t(k)] = s.position;
    plan.velocity[size_t(k)] = s.velocity;
    if (tap && plan.firstTap < 0) plan.firstTap = k;
}

struct Result {
    Autopilot::Outcome outcome = Autopilot::Outcome::TooLong;
    float clearance = 0;
    int length = 0;
    float Score() const { return Autopilot::Plan::ScoreOf(outcome, clearance); }
};

// Flies on from `s` before step `k`, tapping `taps` times as fast as the
// spacing allows from `k` on and never again. Writes steps k onward into
// `plan` when one is given.
Result FlyOut(Sim s, int k, int taps, const Autopilot::Flight& f, const Autopilot::Ring& ring,
              Autopilot::Plan* plan) {
    Result r;
    for (; k < Autopilot::MAX_STEPS; ++k) {
        bool tap = taps > 0 && s.sinceTap >= Autopilot::MIN_FRAMES_BETWEEN_TAPS;
        if (tap) --taps;
        Autopilot::Outcome out;
        bool ended = Advance(s, tap, taps == 0, f, ring, out);
        if (plan) Record(*plan, k, tap, s);
        if (ended) {
            if (out == Autopilot::Outcome::Pass && !Recovers(s, f)) out = Autopilot::Outcome::Ground;
            if (f.touchRim) s.clearance = TouchScore(s, f);
            r.outcome = out;
            ++k;
            break;
        }
    }
    r.length = k;
    r.clearance = s.clearance;
    if (plan) {
        plan->outcome = r.outcome;
        plan->length = r.length;
        plan->clearance = r.clearance;
    }
    return r;
}

float RingTop(const Autopilot::Ring& ring) {
    float top = -1e9f;
    for (Vec2 rim : ring.rims) top = std::max(top, rim.y);
    if (ring.slides) {
        // The highest the ring gets over its whole travel.
        float now = ring.slide.y * ring.parameter;
        top += std::fabs(ring.slide.y) * ring.bound - now;
    }
    return top + ring.rimRadius;
}

}  // namespace

float Autopilot::Plan::Score() const { return ScoreOf(outcome, clearance); }

float Autopilot::Plan::ScoreOf(Outcome outcome, float clearance) {
    switch (outcome) {
        case Outcome::Pass: return clearance;
        case Outcome::Ceiling: return -50;
        case Outcome::TooLong: return -60;
        default: return -100;
    }
}

float Autopilot::HoverHeight(const Flight& f, const Ring& ring) {
    float arc = f.flapForce * f.flapForce / (2 * std::fabs(f.gravity));
    float highest = f.ceilingY - f.radius - arc - CEILING_MARGIN;
    return std::min(RingTop(ring) + f.radius + HOVER_MARGIN, highest);
}

namespace {

// Hovers at `hoverY`: taps whenever the top of the current arc would stay
// below it. Writes the plan and the state before each of its steps.
void FlyHover(const Sim& start, float hoverY, const Autopilot::Flight& f, const Autopilot::Ring& ring,
              Autopilot::Plan& hover, std::array<Sim, Autopilot::MAX_STEPS>& states) {
    const float g = std::fabs(f.gravity);
    hover.firstTap = -1;
    hover.outcome = Autopilot::Outcome::TooLong;
    Sim s = start;
    int k = 0;
    for (; k < Autopilot::MAX_STEPS; ++k) {
        states[size_t(k)] = s;
        float apex = s.position.y + (s.velocity.y > 0 ? s.velocity.y * s.velocity.y / (2 * g) : 0);
        bool tap = s.sinceTap >= Autopilot::MIN_FRAMES_BETWEEN_TAPS && apex < hoverY;
        Autopilot::Outcome out;
        bool ended = Advance(s, tap, false, f, ring, out);
        Record(hover, k, tap, s);
        if (ended) {
            if (out == Autopilot::Outcome::Pass && !Recovers(s, f)) out = Autopilot::Outcome::Ground;
            if (f.touchRim) s.clearance = TouchScore(s, f);
            hover.outcome = out;
            ++k;
            break;
        }
    }
    hover.length = k;
    hover.clearance = s.clearance;
}

// A quick look, without drag or steps, at where one tap from `s` and a free
// flight would cross the ring's plane on the way down: false when that is
// well wide of the rims, so the flight need not be flown.
bool MayCross(const Sim& s, const Autopilot::Flight& f, const Autopilot::Ring& ring) {
    const Vec2 u = ring.passUp, a = ring.passAxis;
    if (u.y < 0.2f) return true;
    Vec2 centre = ring.passCentre;
    float slack = 1.0f;
    if (ring.slides) {
        // Anywhere along its travel.
        centre -= ring.slide * ring.parameter;
        slack += ring.bound * ring.slide.Length() * (1 + std::fabs(ring.slide.Dot(u)) * 4);
    }
    const float g = std::fabs(f.gravity);
    // The step the tap comes after, then the flight from there.
    Vec2 v0 = s.velocity + Vec2{0, f.gravity * f.step};
    Vec2 p0 = s.position + v0 * f.step - centre;
    // Height over the plane: d(t) = d0 + B t - (g u.y / 2) t².
    float A = -0.5f * g * u.y, B = f.scrollSpeed * u.x + f.flapForce * u.y, C = p0.Dot(u);
    float disc = B * B - 4 * A * C;
    if (disc < 0) return false;
    float t = (-B - std::sqrt(disc)) / (2 * A);  // the later root: on the way down
    if (t < 0) return false;
    Vec2 at = p0 + Vec2{f.scrollSpeed * t, f.flapForce * t - 0.5f * g * t * t};
    float along = at.Dot(a);
    float halfSpan = 0.5f * (ring.rims[1] - ring.rims[0]).Length();
    return std::fabs(along) <= halfSpan + slack;
}

void CopyPrefix(const Autopilot::Plan& from, int steps, Autopilot::Plan& to) {
    for (int j = 0; j < steps; ++j) {
        to.tapAt[size_t(j)] = from.tapAt[size_t(j)];
        to.position[size_t(j)] = from.position[size_t(j)];
        to.velocity[size_t(j)] = from.velocity[size_t(j)];
    }
    to.firstTap = from.firstTap >= 0 && from.firstTap < steps ? from.firstTap : to.firstTap;
}

// The first step at which two hovers act differently; up to it they fly alike.
int FirstDifference(const std::array<bool, Autopilot::MAX_STEPS>& a, int lengthA,
                    const std::array<bool, Autopilot::MAX_STEPS>& b, int lengthB) {
    int n = std::min(lengthA, lengthB);
    for (int k = 0; k < n; ++k)
        if (a[size_t(k)] != b[size_t(k)]) return k;
    return n;
}

}  // namespace

bool Autopilot::Decide(const Flight& f, const Ring& ring, long framesSinceTap, Plan& chosen, Workspace& work) {
    Sim start;
    start.position = f.position;
    start.velocity = f.velocity;
    start.parameter = ring.parameter;
    start.factor = ring.factor;
    start.sinceTap = framesSinceTap;
    {
        // Already in the pass area (after a bounce off the far rim, say):
        // leaving it downward is the pass.
        Vec2 rel = start.position - ring.passCentre;
        float dx = std::max(std::fabs(rel.Dot(ring.passAxis)) - ring.passHalfSize.x, 0.0f);
        float dy = std::max(std::fabs(rel.Dot(ring.passUp)) - ring.passHalfSize.y, 0.0f);
        start.inPassArea = dx * dx + dy * dy < f.radius * f.radius;
    }
    Plan& hover = work.hover;

    // The best course found: never tapping again (bestHover -1), a hover
    // (bestStep -1), or a hover until bestStep and then `bestTaps` quick taps.
    int bestHover = -1, bestStep = -1, bestTaps = 0;
    float best = FlyOut(start, 0, 0, f, ring, nullptr).Score();

    // Hovering at one of a few heights, then one last tap at step L and a
    // free drop. The first height is the safe one, followed when nothing
    // passes yet.
    const float g = std::fabs(f.gravity);
    const float safeY = HoverHeight(f, ring);
    const float ringY = ring.passCentre.y;
    const float heights[HOVER_HEIGHTS] = {safeY,         safeY + 0.5f,  safeY + 1,    safeY + 1.5f,
                                          ringY + 1,     ringY + 0.5f,  ringY,        ringY - 0.5f,
                                          ringY - 1,     ringY - 1.5f,  ringY - 2.5f};
    std::array<Sim, MAX_STEPS> states;  // before each step of the hover
    int unchanged = MAX_STEPS;          // steps over which every hover acts as the safe one
    // One last tap is tried first; a quick run of taps (a climb through a
    // ring that faces down, or up into a steep one) only when that finds no
    // way with room beside the rims.
    for (int taps = 1; taps <= MAX_FINAL_TAPS && best < MIN_CLEARANCE; ++taps) {
        for (int h = 0; h < HOVER_HEIGHTS; ++h) {
            FlyHover(start, heights[h], f, ring, hover, states);
            if (taps == 1) {
                std::copy_n(hover.tapAt.begin(), hover.length, work.hoverTaps[size_t(h)].begin());
                work.hoverLengths[size_t(h)] = hover.length;
                if (h > 0)
                    unchanged = std::min(unchanged, FirstDifference(work.hoverTaps[size_t(h)], hover.length,
                                                                    work.hoverTaps[0], work.hoverLengths[0]));
                if (hover.Score() > best) {
                    best = hover.Score();
                    bestHover = h;
                    bestStep = -1;
                }
            }
            // Up to where it parts from an earlier hover, its plans were tried already.
            int shared = -1;
            for (int j = 0; j < h; ++j)
                shared = std::max(shared, FirstDifference(work.hoverTaps[size_t(h)], hover.length,
                                                          work.hoverTaps[size_t(j)], work.hoverLengths[size_t(j)]));
            // Every other step, then the two beside this hover's best.
            int hoverBest = -1;
            float hoverScore = FAILED;
            auto tryFinal = [&](int L) {
                const Sim& at = states[size_t(L)];
                if (at.sinceTap < MIN_FRAMES_BETWEEN_TAPS) return true;
                float dx = ring.passCentre.x - at.position.x;
                if (dx < -3) return false;  // past the ring: later steps are too
                // Skip taps from too far away to reach the ring.
                float drop = at.position.y - ringY + 1 + float(taps - 1);
                if (drop < -f.flapForce * f.flapForce / (2 * g)) return true;
                float t = (f.flapForce + std::sqrt(std::max(0.0f, f.flapForce * f.flapForce + 2 * g * drop))) / g;
                if (dx > f.scrollSpeed * (t + float(taps - 1) * MIN_FRAMES_BETWEEN_TAPS * f.step) + 2) return true;
                if (taps == 1 && !MayCross(at, f, ring)) return true;
                float score = FlyOut(at, L, taps, f, ring, nullptr).Score();
                if (score > hoverScore) {
                    hoverScore = score;
                    hoverBest = L;
                }
                if (score > best) {
                    best = score;
                    bestHover = h;
                    bestStep = L;
                    bestTaps = taps;
                }
                return true;
            };
            for (int L = shared + 1; L < hover.length; L += 2)
                if (!tryFinal(L)) break;
            if (hoverBest >= 0) {
                int around = hoverBest;
                for (int L : {around - 1, around + 1})
                    if (L > shared && L < hover.length) tryFinal(L);
            }
        }
    }
    if (best > FAILED) {
        // Fly the winner again, this time writing it down.
        if (bestHover < 0) {
            FlyOut(start, 0, 0, f, ring, &chosen);
        } else {
            FlyHover(start, heights[bestHover], f, ring, hover, states);
            if (bestStep < 0) {
                chosen = hover;
            } else {
                FlyOut(states[size_t(bestStep)], bestStep, bestTaps, f, ring, &chosen);
                CopyPrefix(hover, bestStep, chosen);  // its first steps are the hover's
            }
        }
        chosen.stable = chosen.length;
        return chosen.tapAt[0];
    }
    // Nothing gets through yet: keep hovering toward the hoop, and plan again
    // once some other hover would part from it.
    FlyHover(start, safeY, f, ring, chosen, states);
    chosen.stable = std::min(std::max(unchanged + 1, RETRY_STEPS), chosen.length);
    return chosen.tapAt[0];
}

namespace {

}  // namespace

bool Autopilot::ReadRing(const IHoop& hoop, Ring& ring) {
    const HoopKind& kind = HoopKind::Of(hoop.Kind());
    const RingGeometry& g = kind.ring;
    const IHoop::Pose pose = hoop.GetPose();
    if (!pose.rims[0] || !pose.rims[1] || !pose.passArea || !pose.missArea) return false;
    auto absScale = [](const engine::Transform& t) {
        Vec2 s = t.lossyScale();
        return Vec2{std::fabs(s.x), std::fabs(s.y)};
    };
    for (int k = 0; k < 2; ++k) {
        const engine::Transform& t = *pose.rims[k];
        Vec2 scale = absScale(t);
        ring.rims[k] = t.TransformPoint({0, 0});
        ring.rimRadius = g.rimRadius * std::max(scale.x, scale.y);
    }
    const engine::Transform& pass = *pose.passArea;
    Vec2 scale = absScale(pass);
    ring.passCentre = pass.TransformPoint({0, 0});
    ring.passAxis = pass.right().Normalized();
    ring.passUp = pass.up().Normalized();
    ring.passHalfSize = {g.OpeningWidth() * scale.x / 2, g.passAreaHeight * scale.y / 2};
    const engine::Transform& miss = *pose.missArea;
    ring.missX = miss.TransformPoint({0, 0}).x;
    ring.missHalfWidth = g.missAreaWidth * absScale(miss).x / 2;
    if (kind.slide != HoopKind::Slide::None && pose.slider) {
        const engine::Transform& slider = *pose.slider;
        Vec2 origin = slider.TransformPoint({0, 0});
        ring.slides = true;
        ring.slide = slider.TransformPoint(kind.slide == HoopKind::Slide::SliderX ? Vec2{1, 0} : Vec2{0, 1}) - origin;
        ring.parameter = pose.parameter;
        ring.factor = pose.factor;
        ring.bound = pose.bound;
    }
    return true;
}

namespace {

// The value a tap will use, read without drawing from the table; `seen` when
// the entry draws at random.
float TableValue(const char* name, float seen) {
    const MinMaxParameter& p = Parameters::Get(name);
    if (p.type == MinMaxParameter::Type::Independant) return seen;
    return p.Sample(HoopSpawner::GetHoopsSpawned());
}

float FaceOf(engine::GameObject* strip, bool top) {
    auto* box = strip ? strip->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (!box) return top ? -1e9f : 1e9f;
    const engine::Transform& t = strip->transform();
    float half = box->size.y * std::fabs(t.lossyScale().y) / 2;
    float y = t.TransformPoint(box->offset).y;
    return top ? y + half : y - half;
}

}  // namespace

engine::GameObject* Autopilot::ButtonToPress() const {
    App::State state = App::GetState();
    if (state == App::State::Menu && ChallengeDescriptionPage::i && ChallengeDescriptionPage::i->IsVisible()) {
        // A challenge failed: RETRY, once the page is up.
        if (!MenuPage::i || !MenuPage::i->IsVisible() || MenuPage::i->IsSliding()) return nullptr;
        if (ChallengeDescriptionPage::i->IsFading() || !ChallengeDescriptionPage::i->play) return nullptr;
        return &ChallengeDescriptionPage::i->play->gameObject();
    }
    // In the list after a won level: the player chooses the next one.
    if (state == App::State::Menu && ChallengesPage::i && ChallengesPage::i->IsVisible()) return nullptr;
    if (state == App::State::Menu) {
        // The play button, once the menu has come to rest.
        if (!MenuPage::i || !MenuPage::i->IsVisible() || MenuPage::i->IsSliding()) return nullptr;
        // A new skin announced over the menu: close it, as a player does.
        if (SkinUnlockedPage::i && SkinUnlockedPage::i->IsVisible())
            return SkinUnlockedPage::i->gameObject().FindChild("Card/Ok");
        // The privacy page the menu opens where consent applies: leave it as it is.
        if (ConsentPage::i && ConsentPage::i->IsVisible())
            return ConsentPage::i->closeButton ? &ConsentPage::i->closeButton->gameObject() : nullptr;
        if (!MainMenuPage::i || !MainMenuPage::i->IsVisible() || !MainMenuPage::i->playButton) return nullptr;
        return &MainMenuPage::i->playButton->gameObject();
    }
    if (state == App::State::GameOver && acceptContinue) {
        // A second chance: watch the video.
        ContinuePage* offer = ContinuePage::i;
        if (!offer || !offer->IsVisible() || !offer->IsCounting() || offer->IsFrozen() || offer->InGrace())
            return nullptr;
        for (engine::GameObject* child : offer->gameObject().children())
            if (child->name == "Continue") return child;
    }
    return nullptr;
}

uint32_t Autopilot::NextRandom() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

void Autopilot::Perceive(Flight& f, const IHoop* hoop) {
    if (hoop != perceivedHoop_) {
        // One misjudgement per approach, as a person's is.
        perceivedHoop_ = hoop;
        float blur = 1;
        if (Challenge* c = App::GetChallenge()) {
            if (c->invisible) blur *= 3.5f;  // only the wings show where it is
            if (c->pixel) blur *= 1.8f;
            bool h = c->mirror == Challenge::MirrorMode::Horizontal || c->mirror == Challenge::MirrorMode::Both;
            bool v = c->mirror == Challenge::MirrorMode::Vertical || c->mirror == Challenge::MirrorMode::Both;
            if (ChallengesPage::IsMirror()) h = !h;
            if (h) blur *= 1.4f;
            if (v) blur *= 1.9f;
            if (c->gravityCentered || c->flapCentered) blur *= 1.4f;
        }
        float miss = 1 - skill;
        auto gauss = [this] { return (Uniform() + Uniform() + Uniform() - 1.5f) * 2; };
        positionError_ = Vec2{gauss(), gauss()} * (0.22f * miss * blur);
        velocityError_ = Vec2{0, gauss()} * (0.9f * miss * blur);
    }
    f.position += positionError_;
    f.velocity += velocityError_;
}

long Autopilot::ReactionFrames() {
    if (skill >= 1) return 0;
    // A person's time at skill 0.75, longer the less skilled.
    float seconds = (REACTION_MIN + (REACTION_MAX - REACTION_MIN) * Uniform()) * (1 - skill) * 4;
    return std::lround(seconds * 60);  // the bot decides once a frame, sixty a second
}

void Autopilot::NoticeRules(Flight& f, long frame) {
    Rules now{f.gravity, f.flapForce, f.scrollSpeed, f.gravityCentered, f.flapCentered};
    if (!rulesSeen_) {
        // The run's own rules are known from its start.
        rulesSeen_ = true;
        seenRules_ = comingRules_ = now;
    } else if (!(now == comingRules_)) {
        comingRules_ = now;
        rulesNoticedAt_ = frame + ReactionFrames();
    }
    if (rulesNoticedAt_ >= 0 && frame >= rulesNoticedAt_) {
        seenRules_ = comingRules_;
        rulesNoticedAt_ = -1;
    }
    f.gravity = seenRules_.gravity;
    f.flapForce = seenRules_.flapForce;
    f.scrollSpeed = seenRules_.scrollSpeed;
    f.gravityCentered = seenRules_.gravityCentered;
    f.flapCentered = seenRules_.flapCentered;
}

void Autopilot::StartOver() {
    rulesSeen_ = false;
    rulesNoticedAt_ = -1;
    surpriseNoticedAt_ = -1;
    perceivedHoop_ = nullptr;
    positionError_ = velocityError_ = {};
    pendingTapFrame_ = -1;
    touchHoop_ = nullptr;
    touchesAtHoop_ = 0;
    lastTapFrame_ = -1000;
    planHoop_ = nullptr;
    hasPlan_ = false;
}

void Autopilot::BeforeFrame(long frame) {
    engine::GameObject* button = ButtonToPress();
    bool want = button;
    if (!button) {
        if (pendingTapFrame_ >= 0) {
            // The finger is on its way down.
            want = frame >= pendingTapFrame_;
            if (want) pendingTapFrame_ = -1;
        } else if (WantsTap(frame)) {
            int late = skill < 1 ? int(Uniform() * (1 - skill) * 8) : 0;
            if (late == 0 || App::GetState() != App::State::Playing) want = true;
            else pendingTapFrame_ = frame + late;
        }
    }
    // Every press keeps the spacing, on the menu as in the air.
    if (!want || frame - lastTapFrame_ < MIN_FRAMES_BETWEEN_TAPS) return;
    if (button) {
        if (!engine::UiEventSystem::ClickAt(*button)) return;
    } else {
        engine::Input::QueueTap();
    }
    lastTapFrame_ = frame;
    ++taps_;
}

bool Autopilot::WantsTap(long frame) {
    App::State state = App::GetState();
    if (state == App::State::WaitForStart) {
        hasPlan_ = false;
        rulesSeen_ = false;
        return true;
    }
    if (state != App::State::Playing || !Bobble::i || !Bobble::i->Body() || !HoopSpawner::i) {
        hasPlan_ = false;
        return false;
    }
    IHoop* hoop = HoopSpawner::i->GetCurrentHoop();
    Ring ring;
    if (!hoop && App::GetChallenge()) {
        // Every hoop passed: keep level on the way to the finish line.
        hasPlan_ = false;
        const Challenge& c = *App::GetChallenge();
        float target = c.flapCentered ? 2.5f : 0.0f;
        Vec2 p = Bobble::i->transform().position().xy();
        float vy = Bobble::i->Body()->velocity().y;
        return p.y < target && vy < 0;
    }
    if (!hoop || !ReadRing(*hoop, ring)) {
        hasPlan_ = false;
        return false;
    }
    engine::Rigidbody2D& body = *Bobble::i->Body();
    Flight f;
    f.position = Bobble::i->transform().position().xy();
    f.velocity = body.velocity();
    f.gravity = engine::PhysicsWorld::Current().GetGravity().y;
    f.drag = body.linearDrag();
    f.step = engine::Time::fixedDeltaTime();
    if (auto* shape = Bobble::i->gameObject().GetComponent<engine::CircleCollider2D>()) {
        Vec2 scale = Bobble::i->transform().lossyScale();
        f.radius = shape->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    }
    if (GameCamera::i) {
        f.groundY = FaceOf(GameCamera::i->ground, true);
        f.ceilingY = FaceOf(GameCamera::i->ceiling, false);
    }
    if (Challenge* c = App::GetChallenge()) {
        f.scrollSpeed = c->scrollSpeed;
        f.flapForce = c->flapForce;
        f.gravity = c->gravity;
        f.gravityCentered = c->gravityCentered;
        f.flapCentered = c->flapCentered;
        if (hoop != touchHoop_) {
            touchHoop_ = hoop;
            touchesAtHoop_ = FinishLine::i ? FinishLine::i->GetNotSwishes() : 0;
        }
        bool touched = FinishLine::i && FinishLine::i->GetNotSwishes() > touchesAtHoop_;
        bool swishesDone = FinishLine::i && FinishLine::i->GetSwishes() >= c->swishAmount;
        f.touchRim = c->IsEqualSwish() && swishesDone && !touched;
        if (!f.gravityCentered) f.gravity = engine::PhysicsWorld::Current().GetGravity().y;
    } else {
        f.scrollSpeed = TableValue("Scroll Speed", f.velocity.x);
        f.flapForce = TableValue("Flap Force", 12.5f);
    }
    if (skill < 1) {
        f.touchDepth += (1 - skill) * 0.4f;
        NoticeRules(f, frame);
        Perceive(f, hoop);
    }

    long since = frame - lastTapFrame_;
    // Plans count physics steps: a slowed game time runs some frames without
    // one, a hastened one runs two in some frames.
    const long steps = std::lround(engine::Runtime::Current().clock.fixedTime / engine::Time::fixedDeltaTime());
    if (hasPlan_ && planHoop_ == hoop) {
        long k = steps - planStep_;
        if (k >= 1 && k < plan_.stable) {
            Vec2 dp = f.position - plan_.position[size_t(k - 1)];
            Vec2 dv = f.velocity - plan_.velocity[size_t(k - 1)];
            bool onCourse = dp.Length() < PLAN_TOLERANCE && dv.Length() < PLAN_TOLERANCE * 10;
            // Off course: a person carries on as planned for a reaction time first.
            if (!onCourse && skill < 1 && surpriseNoticedAt_ < 0) surpriseNoticedAt_ = frame + ReactionFrames();
            if (onCourse || frame < surpriseNoticedAt_) {
                if (k == actedStep_) return false;  // no step since the last decision
                actedStep_ = k;
                return plan_.tapAt[size_t(k)];
            }
        }
    }
    surpriseNoticedAt_ = -1;
    bool tap = Decide(f, ring, since, plan_, work_);
    hasPlan_ = true;
    planHoop_ = hoop;
    planFrame_ = frame;
    planStep_ = steps;
    actedStep_ = 0;
    return tap;
}
