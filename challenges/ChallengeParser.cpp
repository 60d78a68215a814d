/*
 * Turns the level definition XML into settings on the Challenge objects. LoadChallenges picks the
 * text, from the file named with UseFile or else the resource, and LoadFromText parses it and
 * hands the root to BuildChallenges, which matches elements to objects by their position. The
 * small readers at the top convert one value attribute each and throw a ChallengeFileError that
 * carries the level and line. The shared loaded flag makes later loads return at once until
 * UseFile or Unload clears it.
 */
#include "challenges/ChallengeParser.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "core/Challenge.h"
#include "engine/Resources.h"
#include "engine/Xml.h"

namespace {

// "challenges.xml: level 3: line 41: <gravity> needs a value attribute".
ChallengeFileError Fault(const std::string& context, const engine::XmlNode& node, const std::string& what) {
    return ChallengeFileError(context + ": line " + std::to_string(node.line()) + ": <" + node.name() + "> " + what);
}

std::string Value(const engine::XmlNode& node, const std::string& context) {
    if (!node.HasAttribute("value")) throw Fault(context, node, "needs a value attribute");
    return node.Attribute("value");
}

// The invariant culture's numbers: "." for the decimal point, an optional
// sign and exponent, nothing around them.
template <class N>
N Number(const engine::XmlNode& node, const std::string& text, const std::string& context, const char* what) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading plus, so it is skipped here. "+-5" and a lone "+" keep theirs
    // and are refused below.
    if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;
    N v{};
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // An empty text, a value out of range and leftover characters are all faults: as an int, "3.5"
    // stops at the point, so ptr is not end.
    if (begin == end || ec != std::errc() || ptr != end) throw Fault(context, node, "\"" + text + "\" is not " + what);
    return v;
}

float Float(const engine::XmlNode& node, const std::string& context) {
    return Number<float>(node, Value(node, context), context, "a number");
}

// Anything but the exact text "true" reads as false, "True" and "1" included, without a fault. A
// missing attribute still throws.
bool Bool(const engine::XmlNode& node, const std::string& context) { return Value(node, context) == "true"; }

// An unknown word is not a fault; it gives None.
Challenge::MirrorMode Mirror(const std::string& v) {
    if (v == "horizontal") return Challenge::MirrorMode::Horizontal;
    if (v == "vertical") return Challenge::MirrorMode::Vertical;
    if (v == "both") return Challenge::MirrorMode::Both;
    return Challenge::MirrorMode::None;
}

void WinSwishes(Challenge& c, const engine::XmlNode& node, const std::string& context) {
    std::string v = Value(node, context);
    if (v.size() < 2) throw Fault(context, node, "\"" + v + "\" needs a condition and a count, e.g. \"=3\" or \">2\"");
    // The first character is the condition, whatever it is: a bare count
    // loses its first digit.
    c.swishAmount = Number<int>(node, v.substr(1), context, "a condition followed by a whole number");
    // "=3" becomes Equal with 3 and ">2" becomes Greater with 2; any first character other than
    // "=" counts as Greater. A bad number throws above, before either field changes.
    c.testCondition = v[0] == '=' ? Challenge::Condition::Equal : Challenge::Condition::Greater;
}

}  // namespace

// The path is not opened here: an unreadable file shows up as a ResourceError at the next
// LoadChallenges, which reads again because loaded is cleared.
void ChallengeParser::UseFile(std::string path) {
    file = std::move(path);
    loaded = false;
}

void ChallengeParser::LoadChallenges() {
    if (*loaded) return;
    if (file.empty()) {
        // The path serves to name the source in errors; the resource's own name stands in when
        // there is none.
        std::string path = engine::Resources::PathOf("challenges");
        LoadFromText(engine::Resources::LoadText("challenges"), path.empty() ? "challenges" : path);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::ResourceError("cannot read the level file " + file);
    std::ostringstream text;
    text << in.rdbuf();
    LoadFromText(text.str(), file);
}

void ChallengeParser::LoadFromText(const std::string& text, const std::string& source) {
    // Checked here as well because callers can come straight to this method without
    // LoadChallenges.
    if (*loaded) return;
    engine::XmlDocument doc;
    try {
        doc = engine::XmlDocument::Parse(text, source);
    } catch (const engine::XmlError& e) {
        // Rethrown as the parser's own type, so a caller handles malformed XML and a bad level
        // value in the same way.
        throw ChallengeFileError(e.what());
    }
    BuildChallenges(doc.FirstNode(), source);
    // Reached when the whole text has been read; an exception on the way leaves loaded false.
    loaded = true;
}

void ChallengeParser::BuildChallenges(const engine::XmlNode& root, const std::string& source) {
    int k = 0;
    levelsInFile = 0;
    for (const engine::XmlNode& element : root.Children()) {
        if (element.name() != "challenge") continue;
        // Numbers start at 1 and count <challenge> elements alone, so other elements between them
        // do not shift the levels. The count is stored before the level is read, so a fault in
        // level 3 leaves it at 3.
        levelsInFile = ++k;
        Challenge* found = Challenge::Find(k);
        // An element with no object in the scene is counted but its content is not looked at, so a
        // bad value in it raises no fault.
        if (!found) continue;
        Challenge& c = *found;
        const std::string context = source + ": level " + std::to_string(k);
        // Settings may come in any order and unknown names are skipped. A repeated setting
        // overwrites the earlier one, while each <hoop> is appended, so file order is hoop order.
        // The tuning numbers go to the default fields, which Challenge::Reset copies into the live
        // ones.
        for (const engine::XmlNode& node : element.Children()) {
            const std::string name = node.name();
            if (name == "description") c.description = Value(node, context);
            else if (name == "saveID") c.saveID = "Challenge " + Value(node, context);
            else if (name == "gravity") c.defaultGravity = Float(node, context);
            else if (name == "flapForce") c.defaultFlapForce = Float(node, context);
            else if (name == "scrollSpeed") c.defaultScrollSpeed = Float(node, context);
            else if (name == "timeScale") c.defaultTimeScale = Float(node, context);
            else if (name == "finishDistance") c.finishDistance = Float(node, context);
            else if (name == "winSwishes") WinSwishes(c, node, context);
            else if (name == "mirror") c.mirror = Mirror(Value(node, context));
            else if (name == "narrow") c.narrow = Bool(node, context);
            else if (name == "pixel") c.pixel = Bool(node, context);
            else if (name == "invisible") c.invisible = Bool(node, context);
            else if (name == "gravityCentered") c.gravityCentered = Bool(node, context);
            else if (name == "flapCentered") c.flapCentered = Bool(node, context);
            else if (name == "continue") c.hasContinue = Bool(node, context);
            else if (name == "hoop") c.AddHoop(LoadHoop(node, context));
        }
        // Comes after the loop so that the level's settings, saveID among them, are already filled
        // in.
        c.Load();
    }
}

// Children that are absent leave the hoop's initial values. The four tuning names, such as
// <gravity>, mean something else here than directly under <challenge>: they are added to this hoop
// as triggers and leave the level's defaults alone.
AbstractHoop ChallengeParser::LoadHoop(const engine::XmlNode& hoopNode, const std::string& context) {
    if (!hoopNode.HasAttribute("value")) throw Fault(context, hoopNode, "needs a value attribute: its kind, e.g. \"static\"");
    AbstractHoop h;
    h.type = hoopNode.Attribute("value");
    for (const engine::XmlNode& node : hoopNode.Children()) {
        const std::string name = node.name();
        if (name == "distance") h.distance = Float(node, context);
        else if (name == "height") h.height = Float(node, context);
        else if (name == "angle") h.angle = Float(node, context);
        else if (name == "width") h.width = Float(node, context);
        else if (name == "speed") h.speed = Float(node, context);
        else if (name == "bound") h.bound = Float(node, context);
        else if (name == "startPosition") h.startPosition = Float(node, context);
        else if (name == "startDirection") h.startDirection = Value(node, context);
        else if (name == "fromRight") h.fromRight = Bool(node, context);
        else if (name == "gravity" || name == "flapForce" || name == "scrollSpeed" || name == "timeScale")
            h.AddTrigger({name, Float(node, context)});
    }
    return h;
}
