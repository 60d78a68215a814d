/*
 * Reads the difficulty table from XML and refuses the whole table at the first mistake, with an
 * error that names the source and, where one is known, the line. LoadDifficultyTable fetches the
 * text, has it parsed and then checks that each parameter in PLAYABLE is present. The parser
 * builds one parameter at a time, fills in its curve and tests it with CheckPlayable before adding
 * it. Errors from the XML and resource layers are turned into DifficultyTableError, so a caller
 * has one type to catch for them.
 */
#include "run/DifficultyTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/Resources.h"
#include "engine/Xml.h"

namespace {

// What the game can play with, for each parameter it asks for: a value
// outside (gravity pushing up, a hoop of no width, a world scrolling
// backwards) gives a run nobody can play, so the table is refused instead.
struct PlayableRange {
    const char* name;
    float low, high;
};
constexpr PlayableRange PLAYABLE[] = {
    {"Gravity", -200, -1},
    {"Flap Force", 1, 100},
    {"Scroll Speed", 0.5f, 50},
    {"Hoop Height", 0, 1},
    {"Moving Hoop Probability", 0, 1},
    {"Lateral Hoop Probability", 0, 1},
    {"Moving Hoop Speed", 0, 20},
    {"Hoop Width", 0.3f, 3},
    {"Hoop Angle", 0, 1},
};
// Score progress beyond this is no run anyone plays; it also keeps the
// progress sums within an int.
constexpr float MAX_SCORE_PROGRESS = 1000000;
constexpr float MAX_TANGENT = 1000;
constexpr size_t MAX_KEYS = 64;

// Returns null for a name not listed above; such a parameter is accepted without a range check.
const PlayableRange* RangeOf(const std::string& name) {
    for (const PlayableRange& r : PLAYABLE)
        if (name == r.name) return &r;
    return nullptr;
}

std::string Format(float v) {
    std::string text = std::to_string(v);
    // std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". For 50
    // the trimming stops at the point, which keeps the zero of "50", and the next line removes the
    // point.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

float Number(const engine::XmlNode& node, const char* attribute, const std::string& source, bool required,
             float fallback = 0) {
    if (!node.HasAttribute(attribute)) {
        if (!required) return fallback;
        throw DifficultyTableError(source + ": line " + std::to_string(node.line()) + ": <" + node.name() +
                                   "> needs the attribute " + attribute);
    }
    std::string text = node.Attribute(attribute);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // The whole text must be a number: "12px" leaves end on the "p" and is refused. Empty text
    // needs its own test, since end then already stands on the terminator. The finite test refuses
    // "inf", "nan" and values too large for a float, such as "1e99".
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw DifficultyTableError(source + ": line " + std::to_string(node.line()) + ": " + attribute + "=\"" +
                                   text.substr(0, 40) + "\" is not a finite number");
    return v;
}

int WholeNumber(const engine::XmlNode& node, const char* attribute, const std::string& source) {
    float v = Number(node, attribute, source, true);
    // "3.0" passes and "2.5" does not. The range is checked before the cast below, so the value
    // fits an int.
    if (v != std::floor(v) || v < 0 || v > MAX_SCORE_PROGRESS)
        throw DifficultyTableError(source + ": line " + std::to_string(node.line()) + ": " + attribute +
                                   " must be a whole number from 0 to " + Format(MAX_SCORE_PROGRESS));
    return int(v);
}

// Every value the parameter can take must be playable: its bounds, and for
// a Score parameter its curve all along (tangents can carry it past its keys).
void CheckPlayable(const MinMaxParameter& p, const std::string& where) {
    const PlayableRange* range = RangeOf(p.name);
    if (!range) return;
    auto check = [&](float v, const std::string& what) {
        // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
        // as well.
        if (!(v >= range->low && v <= range->high))
            throw DifficultyTableError(where + "\"" + p.name + "\" " + what + " " + Format(v) + " is outside " +
                                       Format(range->low) + " to " + Format(range->high));
    };
    check(p.min, "min");
    // A Unique parameter is checked by its min alone.
    if (p.type == MinMaxParameter::Type::Unique) return;
    check(p.max, "max");
    if (p.type != MinMaxParameter::Type::Score) return;
    // The curve must have at least one key here; the parser has refused a Score parameter without
    // keys before this call.
    const auto& keys = p.minCurve.keys();
    float first = keys.front().time, last = keys.back().time;
    const int steps = 256;
    // Samples 257 evenly spaced times, both end keys included. With a single key they all fall on
    // the same time.
    for (int i = 0; i <= steps; ++i) {
        float t = first + (last - first) * float(i) / float(steps);
        // The curve value blends from min to max and may overshoot: with min 2 and max 4, a curve
        // value of 1.5 reaches 5, which is then held against the range.
        check(p.min + p.minCurve.Evaluate(t) * (p.max - p.min), "reaches");
    }
}

}  // namespace

std::vector<MinMaxParameter> ParseDifficultyTable(const std::string& xmlText, const std::string& source) {
    engine::XmlDocument doc;
    try {
        doc = engine::XmlDocument::Parse(xmlText, source);
    } catch (const engine::XmlError& e) {
        throw DifficultyTableError(e.what());
    }
    engine::XmlNode root = doc.FirstNode();
    if (!root.isElement()) throw DifficultyTableError(source + ": the file must start with its root element");
    std::vector<MinMaxParameter> table;
    std::set<std::string> names;
    for (const auto& node : root.Children("parameter")) {
        auto where = [&] { return source + ": line " + std::to_string(node.line()) + ": "; };
        MinMaxParameter p;
        p.name = node.Attribute("name");
        if (p.name.empty()) throw DifficultyTableError(where() + "a parameter needs a name");
        // The insert fails for a name already in the set, which exposes a second definition.
        if (!names.insert(p.name).second) throw DifficultyTableError(where() + "\"" + p.name + "\" is defined twice");
        // A parameter without a type counts as Independant; the spelling must match exactly.
        std::string type = node.Attribute("type", "Independant");
        if (type == "Independant") p.type = MinMaxParameter::Type::Independant;
        else if (type == "Score") p.type = MinMaxParameter::Type::Score;
        else if (type == "Unique") p.type = MinMaxParameter::Type::Unique;
        else throw DifficultyTableError(where() + "unknown type \"" + type + "\" (Independant, Score or Unique)");
        p.min = Number(node, "min", source, true);
        // A Unique parameter may leave max out and then gets its min; the other types must give
        // it.
        p.max = Number(node, "max", source, p.type != MinMaxParameter::Type::Unique, p.min);
        if (p.type == MinMaxParameter::Type::Score) {
            p.scoreMin = WholeNumber(node, "scoreMin", source);
            p.scoreMax = WholeNumber(node, "scoreMax", source);
            if (p.scoreMin == p.scoreMax) throw DifficultyTableError(where() + "scoreMin and scoreMax must differ");
            std::vector<engine::Curve::Key> keys;
            auto keyNodes = node.Children("key");
            if (keyNodes.empty()) throw DifficultyTableError(where() + "a Score parameter needs <key> elements");
            for (const auto& k : keyNodes) {
                // The tangents stay 0 for now, because their defaults need the next key as well.
                keys.push_back({Number(k, "time", source, true), Number(k, "value", source, true), 0, 0});
                // Equal times are refused too, which keeps the slope divisions below from dividing
                // by zero.
                if (keys.size() > 1 && !(keys.back().time > keys[keys.size() - 2].time))
                    throw DifficultyTableError(source + ": line " + std::to_string(k.line()) +
                                               ": key times must increase");
                // Tested inside the loop, so reading stops at the first key over the limit.
                if (keys.size() > MAX_KEYS)
                    throw DifficultyTableError(where() + "more than " + std::to_string(MAX_KEYS) + " keys");
            }
            for (size_t i = 0; i < keys.size(); ++i) {
                // A tangent not given takes the slope of the straight line to the neighbouring
                // key. For keys (0, 0), (0.5, 1) and (1, 1) the middle one gets 2 coming in and 0
                // going out. The first key uses its outgoing slope on both sides, the last its
                // incoming one, and a lone key gets 0.
                float slopeIn = i > 0 ? (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time) : 0;
                float slopeOut = i + 1 < keys.size()
                                     ? (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time)
                                     : slopeIn;
                if (i == 0) slopeIn = slopeOut;
                keys[i].inTangent = Number(keyNodes[i], "in", source, false, slopeIn);
                keys[i].outTangent = Number(keyNodes[i], "out", source, false, slopeOut);
                // The limit holds for computed slopes too: a rise of 1 within a time of 0.0005
                // gives 2000 and is refused.
                if (std::fabs(keys[i].inTangent) > MAX_TANGENT || std::fabs(keys[i].outTangent) > MAX_TANGENT)
                    throw DifficultyTableError(source + ": line " + std::to_string(keyNodes[i].line()) +
                                               ": tangents must lie within -" + Format(MAX_TANGENT) + " to " +
                                               Format(MAX_TANGENT));
            }
            for (auto& k : keys) p.minCurve.AddKey(k);
        }
        // Must come after the keys are in the curve, which it samples, and before p is moved into
        // the table.
        CheckPlayable(p, where());
        table.push_back(std::move(p));
    }
    return table;
}

std::vector<MinMaxParameter> LoadDifficultyTable() {
    std::string path = engine::Resources::PathOf("difficulty");
    // Error messages name the file's path, or just the resource name when no path was found.
    std::string source = path.empty() ? "difficulty" : path;
    try {
        auto table = ParseDifficultyTable(engine::Resources::LoadText("difficulty"), source);
        // Found now, not on the frame that first asks (or never: a run without gravity).
        for (const PlayableRange& r : PLAYABLE)
            if (std::none_of(table.begin(), table.end(), [&](const MinMaxParameter& p) { return p.name == r.name; }))
                throw DifficultyTableError(source + ": the parameter \"" + std::string(r.name) + "\" is missing");
        return table;
    } catch (const engine::ResourceError& e) {
        throw DifficultyTableError(e.what());
    }
}
