/*
 * Turns the text of a picture recipe into a tree of nodes: shapes as path segments, groups holding
 * children, and uses that name another recipe and stay unresolved here. Text is taken line by
 * line; the first instruction must set the canvas, and a gradient must be defined before the paint
 * that names it. Open groups form a stack that decides where the next node goes. Circles,
 * rectangles, stars and written path data end up in the same path form, so later steps need not
 * know which instruction made them. Bad input ends the parse with an ArtError carrying its line.
 */
#include "engine/art/ArtRecipe.h"

#include "engine/RecipeLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace engine {

ArtError::ArtError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

ArtError::ArtError(const std::string& file, const ArtError& inner)
    : std::runtime_error(file + ": " + inner.what()), line_(inner.line_) {}

// Needs stops in increasing order of offset, which DefineGradient enforces. Outside the first and
// last stop the end colours continue; without stops the result is clear.
Color Gradient::At(float t) const {
    if (stops.empty()) return Color::Clear();
    if (t <= stops.front().offset) return stops.front().color;
    if (t >= stops.back().offset) return stops.back().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& b = stops[i];
        // Two stops at the same offset make a hard edge: with stops at 0, 0.5, 0.5 and 1, t = 0.5
        // still gets the first of the pair, and anything above it blends from the second.
        if (t <= b.offset) {
            const GradientStop& a = stops[i - 1];
            float span = b.offset - a.offset;
            // Guards the division when two stops lie almost on top of each other; the later colour
            // is taken then.
            float u = span > 1e-6f ? (t - a.offset) / span : 1.0f;
            return Lerp(a.color, b.color, u);
        }
    }
    return stops.back().color;
}

namespace {

using Op = PathSegment::Op;

using Attribute = RecipeAttribute;
using Line = RecipeLine<ArtError>;

float ParseNumber(const Line& line, std::string_view text, std::string_view what) { return line.Number(text, what); }

// Returns at least one value, since even text without a comma is parsed as a number. Callers check
// the count they need.
std::vector<float> ParseNumberList(const Line& line, std::string_view text, std::string_view what) {
    std::vector<float> values;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // For the last number `comma` is npos; the huge length that results is cut by substr to
        // the end of the text.
        values.push_back(ParseNumber(line, text.substr(start, comma - start), what));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

// Gives -1 for anything that is not a hex digit, which ParseColor tests for before it combines
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ParseColor(const Line& line, std::string_view text) {
    // The code below relies on this not returning: digits are read by index without further
    // checks.
    auto fail = [&] { line.Fail("'" + std::string(text) + "' is not a colour (#rgb, #rrggbb or #rrggbbaa)"); };
    if (text.size() < 2 || text[0] != '#') fail();
    std::string_view hex = text.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) fail();
    auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    // A single digit stands for itself doubled, hence 17: 8 gives 136, the same as 88 in the long
    // form, and f gives 255.
    auto single = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
    switch (hex.size()) {
        case 3: return {single(0), single(1), single(2), 1};
        case 4: return {single(0), single(1), single(2), single(3)};
        case 6: return {pair(0), pair(2), pair(4), 1};
        case 8: return {pair(0), pair(2), pair(4), pair(6)};
        default: fail();
    }
    return {};
}

Vec2 ArcPoint(Vec2 c, Vec2 r, float degrees) {
    float a = degrees * DEG2RAD;
    return {c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)};
}

// Appends an elliptic arc as cubic curves of at most 90 degrees each.
void AppendArc(std::vector<PathSegment>& path, Vec2 c, Vec2 r, float from, float sweep, bool move) {
    // The small slack keeps rounding from adding a piece: 360 degrees gives 4 pieces, not 5. A
    // sweep of 100 gives 2 pieces of 50, and even a tiny sweep gets one.
    int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0f - 1e-4f)));
    float step = sweep / float(pieces);
    // Length of the curve handles relative to the tangent, about 0.5523 for a 90 degree piece. A
    // negative sweep makes it negative too, so the handles still point along the direction of
    // travel.
    float k = 4.0f / 3.0f * std::tan(step * DEG2RAD / 4.0f);
    Vec2 start = ArcPoint(c, r, from);
    // Without `move` the path must already end at the start point of the arc, as the sides of a
    // rounded rectangle do.
    if (move) path.push_back({Op::Move, {start}});
    for (int i = 0; i < pieces; ++i) {
        float a0 = (from + step * float(i)) * DEG2RAD;
        float a1 = (from + step * float(i + 1)) * DEG2RAD;
        Vec2 p0{c.x + r.x * std::cos(a0), c.y + r.y * std::sin(a0)};
        Vec2 p3{c.x + r.x * std::cos(a1), c.y + r.y * std::sin(a1)};
        Vec2 d0{-r.x * std::sin(a0), r.y * std::cos(a0)};
        Vec2 d1{-r.x * std::sin(a1), r.y * std::cos(a1)};
        // The inner control points lie on the tangents at both ends, forward from p0 and back from
        // p3, so neighbouring pieces join without a kink.
        path.push_back({Op::Cubic, {p0 + d0 * k, p3 - d1 * k, p3}});
    }
}

std::vector<PathSegment> Polyline(const std::vector<Vec2>& points, bool closed) {
    std::vector<PathSegment> path;
    // `points` must not be empty; callers make sure of at least two.
    path.push_back({Op::Move, {points[0]}});
    for (size_t i = 1; i < points.size(); ++i) path.push_back({Op::Line, {points[i]}});
    if (closed) path.push_back({Op::Close, {}});
    return path;
}

// Checks the word count before parsing, so callers may index the result up to `minimum` freely and
// must test the size before using an optional value. `usage` also names the value in number
// errors.
std::vector<float> Numbers(const Line& line, size_t minimum, size_t maximum, const char* usage) {
    if (line.words.size() < minimum || line.words.size() > maximum)
        line.Fail(line.keyword + " needs " +
                  (minimum == maximum ? std::to_string(minimum) : std::to_string(minimum) + " to " + std::to_string(maximum)) +
                  " numbers (" + usage + "), got " + std::to_string(line.words.size()));
    std::vector<float> values;
    for (auto& w : line.words) values.push_back(ParseNumber(line, w, usage));
    return values;
}

std::vector<Vec2> PointList(const Line& line, size_t minimumPoints) {
    // The size limit comes first so an oversized list is turned away before any number is parsed.
    // Two words make one point.
    if (line.words.size() > 2 * ArtLimits::MAX_SHAPE_POINTS)
        line.Fail(line.keyword + " has more than " + std::to_string(ArtLimits::MAX_SHAPE_POINTS) + " points");
    if (line.words.size() % 2 != 0)
        line.Fail(line.keyword + " needs x y pairs, got an odd count of numbers (" + std::to_string(line.words.size()) + ")");
    if (line.words.size() / 2 < minimumPoints)
        line.Fail(line.keyword + " needs at least " + std::to_string(minimumPoints) + " points, got " +
                  std::to_string(line.words.size() / 2));
    std::vector<Vec2> points;
    for (size_t i = 0; i < line.words.size(); i += 2)
        points.push_back({ParseNumber(line, line.words[i], "x"), ParseNumber(line, line.words[i + 1], "y")});
    return points;
}

// Path data in the usual notation: M x y, L x y, H x, V y, Q cx cy x y,
// C c1x c1y c2x c2y x y, Z; lower case letters are relative to the pen.
std::vector<PathSegment> ParsePathData(const Line& line) {
    if (line.words.size() > 2 * ArtLimits::MAX_SHAPE_POINTS)
        line.Fail("path has more than " + std::to_string(2 * ArtLimits::MAX_SHAPE_POINTS) + " words");
    // Words are joined again so that spacing has no meaning: "M 0 0 L 5 5" and "M0,0L5,5" give the
    // same tokens.
    std::string data;
    for (auto& w : line.words) { data += w; data += ' '; }
    std::vector<std::string> tokens;
    for (size_t i = 0; i < data.size();) {
        char c = data[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') { ++i; continue; }
        // The letter e is left out because it belongs to numbers such as 1e3 and is not a path
        // command.
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
            tokens.emplace_back(1, c);
            ++i;
            continue;
        }
        // The first character is taken whatever it is, so a leading sign is accepted and the loop
        // moves on even at an odd character.
        size_t start = i++;
        while (i < data.size()) {
            char d = data[i];
            // A sign continues a number only right after an exponent letter: "1e-5" is one token,
            // while "10-5" splits into 10 and -5.
            bool exponentSign = (d == '-' || d == '+') && (data[i - 1] == 'e' || data[i - 1] == 'E');
            if (std::isdigit(static_cast<unsigned char>(d)) || d == '.' || d == 'e' || d == 'E' || exponentSign) ++i;
            else break;
        }
        tokens.push_back(data.substr(start, i - start));
    }
    // The word limit alone does not bound the tokens: "M0,0L5,5" is one word but six tokens.
    if (tokens.size() > 3 * ArtLimits::MAX_SHAPE_POINTS)
        line.Fail("path has more than " + std::to_string(3 * ArtLimits::MAX_SHAPE_POINTS) + " commands and numbers");

    std::vector<PathSegment> path;
    Vec2 pen, subpathStart;
    // Stays set between rounds, so numbers that follow without a new letter repeat the command: "L
    // 1 1 2 2" draws two lines.
    char command = 0;
    bool open = false;
    size_t t = 0;
    auto isCommand = [&](size_t i) { return std::isalpha(static_cast<unsigned char>(tokens[i][0])); };
    auto number = [&](const char* what) {
        // Stops at the next letter as well as at the end, so "L 5 H 9" reports a missing y instead
        // of reading past the H.
        if (t >= tokens.size() || isCommand(t))
            line.Fail(std::string("path command ") + command + " is missing a number (" + what + ")");
        return ParseNumber(line, tokens[t++], what);
    };
    while (t < tokens.size()) {
        if (isCommand(t)) {
            command = tokens[t++][0];
        } else if (command == 0) {
            line.Fail("path data must start with M, got '" + tokens[t] + "'");
        } else if (command == 'Z' || command == 'z') {
            line.Fail("path command Z takes no numbers, got '" + tokens[t] + "'");
        }
        bool relative = std::islower(static_cast<unsigned char>(command));
        // Fixed before the pen moves: all points of one relative curve count from where that curve
        // starts, not from one another. Absolute commands count from zero.
        Vec2 base = relative ? pen : Vec2{};
        auto point = [&] {
            float x = number("x");
            float y = number("y");
            return base + Vec2{x, y};
        };
        char upper = char(std::toupper(static_cast<unsigned char>(command)));
        if (upper != 'M' && upper != 'Z' && !open) {
            if (path.empty()) line.Fail("path data must start with M");
            path.push_back({Op::Move, {pen}});  // drawing on after a Z starts from where it closed
            subpathStart = pen;
            open = true;
        }
        switch (upper) {
            case 'M':
                pen = point();
                subpathStart = pen;
                path.push_back({Op::Move, {pen}});
                open = true;
                command = relative ? 'l' : 'L';  // further pairs draw lines
                break;
            case 'L': pen = point(); path.push_back({Op::Line, {pen}}); break;
            case 'H': pen.x = base.x + number("x"); path.push_back({Op::Line, {pen}}); break;
            case 'V': pen.y = base.y + number("y"); path.push_back({Op::Line, {pen}}); break;
            case 'Q': {
                Vec2 c = point();
                pen = point();
                path.push_back({Op::Quad, {c, pen}});
                break;
            }
            case 'C': {
                Vec2 c1 = point();
                Vec2 c2 = point();
                pen = point();
                path.push_back({Op::Cubic, {c1, c2, pen}});
                break;
            }
            case 'Z':
                path.push_back({Op::Close, {}});
                // Closing returns the pen to the start of the subpath, so in "M 10 10 l 5 0 z l 0
                // 5" the last line runs from 10,10 to 10,15.
                pen = subpathStart;
                open = false;
                break;
            default: line.Fail(std::string("unknown path command '") + command + "'");
        }
    }
    if (path.empty()) line.Fail("path has no data");
    return path;
}

Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

// translate=, rotate= and scale= make the node's transform (applied as
// scale, then rotation, then translation); opacity= multiplies its alpha.
void ReadPlacement(Line& line, ArtNode& node) {
    // The factors are multiplied in a fixed order, so the order in which attributes stand on the
    // line does not matter.
    Affine2 m;
    if (Attribute* a = line.Find("translate")) {
        auto v = ParseNumberList(line, a->value, "translate");
        if (v.size() != 2) line.Fail("translate needs x,y");
        m = m * Translation({v[0], v[1]});
    }
    if (Attribute* a = line.Find("rotate")) {
        auto v = ParseNumberList(line, a->value, "rotate");
        if (v.size() != 1 && v.size() != 3) line.Fail("rotate needs an angle or angle,cx,cy");
        Vec2 c = v.size() == 3 ? Vec2{v[1], v[2]} : Vec2{};
        // Moves the centre to the origin, turns, and moves it back: with rotate=90,50,50 the point
        // 50,50 stays where it is.
        m = m * Translation(c) * Affine2::TRS({}, v[0], {1, 1}) * Translation(-c);
    }
    if (Attribute* a = line.Find("scale")) {
        auto v = ParseNumberList(line, a->value, "scale");
        if (v.size() != 1 && v.size() != 2) line.Fail("scale needs s or sx,sy");
        Vec2 s = v.size() == 2 ? Vec2{v[0], v[1]} : Vec2{v[0], v[0]};
        // A zero factor would flatten the drawing. Negative factors pass and mirror it, as
        // scale=-1,1 does from left to right.
        if (s.x == 0 || s.y == 0) line.Fail("scale must not be zero");
        m = m * Affine2::TRS({}, 0, s);
    }
    node.transform = m;
    if (Attribute* a = line.Find("opacity")) {
        node.opacity = ParseNumber(line, a->value, "opacity");
        if (node.opacity < 0 || node.opacity > 1) line.Fail("opacity must be between 0 and 1");
    }
}

// Holds the state of one parse: the recipe so far, the gradients by name and the groups still
// open. Run moves the recipe out at the end, so a parser serves a single text.
class Parser {
public:
    ArtRecipe Run(std::string_view text) {
        Line::EachLine(text, ArtLimits::MAX_LINE_BYTES, [&](Line& line) {
            if (!line.keyword.empty()) Handle(line);
            // Tested after each line, so the tree can pass the limit by no more than one node
            // before the parse ends.
            if (nodes_ > ArtLimits::MAX_NODES)
                line.Fail("more than " + std::to_string(ArtLimits::MAX_NODES) + " shapes and groups");
        });
        if (!hasCanvas_) throw ArtError(1, "recipe has no canvas line (canvas width height)");
        // Names the innermost group still open, which is the last one on the stack.
        if (!open_.empty())
            throw ArtError(open_.back()->line, "group is never closed with 'end'");
        return std::move(recipe_);
    }

private:
    // The list that the next node joins: the children of the innermost open group, or the top
    // level of the recipe. Ask again after each push or pop of `open_`, since the answer changes.
    std::vector<ArtNode>& Current() { return open_.empty() ? recipe_.nodes : open_.back()->children; }

    void Handle(Line& line) {
        const std::string& k = line.keyword;
        if (k == "canvas") return Canvas(line);
        // Gradients and 'end' are held to this too; only lines without a keyword may stand before
        // the canvas.
        if (!hasCanvas_) line.Fail("the first instruction must be 'canvas width height', got '" + k + "'");
        if (k == "linear-gradient" || k == "radial-gradient") return DefineGradient(line);
        if (k == "end") {
            if (!line.words.empty() || !line.attributes.empty()) line.Fail("end takes nothing");
            if (open_.empty()) line.Fail("'end' without a group");
            // Drops only the pointer. The finished group already sits in its parent's list.
            open_.pop_back();
            return;
        }
        ArtNode node;
        // Kept in the node because some errors surface after its line has passed: an unclosed
        // group here, or a bad use when ArtLibrary resolves the names.
        node.line = line.number;
        node.kind = k;
        // A use counts as one node here; what it copies is added when uses are resolved.
        ++nodes_;
        if (k == "group") {
            if (!line.words.empty()) line.Fail("group takes only attributes, got '" + line.words[0] + "'");
            if (open_.size() >= ArtLimits::MAX_NESTING)
                line.Fail("groups nested deeper than " + std::to_string(ArtLimits::MAX_NESTING));
            node.type = ArtNode::Type::Group;
            ReadPlacement(line, node);
            if (Attribute* a = line.Find("shadow")) ReadShadow(line, a->value, node);
            line.RejectUnused();
            Current().push_back(std::move(node));
            // The pointer is taken after the push because the local node has been moved into the
            // list and is about to go out of scope.
            open_.push_back(&Current().back());
            // Children go into the vector element, so nothing may reallocate
            // the parent's vector while the group is open: later siblings are
            // added only after 'end', which pops it.
            return;
        }
        if (k == "use") {
            if (line.words.size() != 1) line.Fail("use needs the name of one recipe");
            node.type = ArtNode::Type::Use;
            node.useName = line.words[0];
            ReadPlacement(line, node);
            line.RejectUnused();
            Current().push_back(std::move(node));
            return;
        }
        Shape(line, node);
        Current().push_back(std::move(node));
    }

    void Canvas(Line& line) {
        if (hasCanvas_) line.Fail("canvas given twice");
        auto v = Numbers(line, 2, 2, "width height");
        const int side = ArtLimits::MAX_CANVAS_SIDE;
        // Range and wholeness are settled while the value is still a float, so the conversion to
        // int below loses nothing.
        for (float f : v)
            if (f < 1 || f > float(side) || f != std::floor(f))
                line.Fail("canvas size must be a whole number from 1 to " + std::to_string(side));
        recipe_.width = int(v[0]);
        recipe_.height = int(v[1]);
        recipe_.canvasLine = line.number;
        // Both sides may be within their limit and the area still too large, so the product has
        // its own check.
        if (long(recipe_.width) * recipe_.height > ArtLimits::MAX_CANVAS_PIXELS)
            line.Fail("canvas larger than " + std::to_string(ArtLimits::MAX_CANVAS_PIXELS) + " pixels");
        if (Attribute* a = line.Find("wrap")) {
            if (a->value != "x") line.Fail("wrap can only be 'x'");
            recipe_.wrapX = true;
        }
        line.RejectUnused();
        hasCanvas_ = true;
    }

    void DefineGradient(Line& line) {
        bool linear = line.keyword == "linear-gradient";
        // Count of numbers between the name and the first stop: two points for linear, a centre
        // and a radius for radial.
        size_t geometry = linear ? 4 : 3;
        if (line.words.empty()) line.Fail(line.keyword + " needs a name");
        auto g = std::make_shared<Gradient>();
        g->kind = linear ? Gradient::Kind::Linear : Gradient::Kind::Radial;
        g->name = line.words[0];
        // ReadPaint takes a leading # as a colour and "none" as no paint, so a gradient with such
        // a name could not be reached.
        if (g->name[0] == '#' || g->name == "none") line.Fail("'" + g->name + "' cannot name a gradient");
        if (gradients_.count(g->name)) line.Fail("gradient '" + g->name + "' defined twice");
        // Guarantees the geometry words read below and at least two stops: 7 words for linear, 6
        // for radial.
        if (line.words.size() < 1 + geometry + 2)
            line.Fail(line.keyword + " needs a name, " + (linear ? "x0 y0 x1 y1" : "cx cy r") +
                      " and at least two stops (offset:#colour)");
        std::vector<float> v;
        for (size_t i = 1; i <= geometry; ++i) v.push_back(ParseNumber(line, line.words[i], "gradient geometry"));
        g->from = {v[0], v[1]};
        if (linear) g->to = {v[2], v[3]};
        else g->radius = v[2];
        if (!linear && g->radius <= 0) line.Fail("radial gradient radius must be positive");
        for (size_t i = 1 + geometry; i < line.words.size(); ++i) {
            const std::string& w = line.words[i];
            size_t colon = w.find(':');
            if (colon == std::string::npos) line.Fail("gradient stop '" + w + "' must be offset:#colour");
            GradientStop stop;
            stop.offset = ParseNumber(line, std::string_view(w).substr(0, colon), "stop offset");
            if (stop.offset < 0 || stop.offset > 1) line.Fail("stop offset must be between 0 and 1");
            // Equal offsets are allowed and give a hard edge; falling ones would break the search
            // in Gradient::At.
            if (!g->stops.empty() && stop.offset < g->stops.back().offset)
                line.Fail("gradient stops must be in increasing order");
            stop.color = ParseColor(line, std::string_view(w).substr(colon + 1));
            g->stops.push_back(stop);
        }
        line.RejectUnused();
        // The map serves lookups by name on later lines, while the recipe's list keeps the order
        // of definition. Both share one object.
        gradients_[g->name] = g;
        recipe_.gradients.push_back(g);
    }

    static void ReadShadow(const Line& line, const std::string& value, ArtNode& node) {
        size_t first = value.find(',');
        // The text up to the second comma holds the offset and the rest the colour: "2,3,#0008"
        // splits into "2,3" and "#0008". That leaves exactly one comma in the first part, so
        // `offset` has two values.
        size_t second = first == std::string::npos ? first : value.find(',', first + 1);
        if (second == std::string::npos) line.Fail("shadow needs dx,dy,#colour");
        auto offset = ParseNumberList(line, std::string_view(value).substr(0, second), "shadow offset");
        node.hasShadow = true;
        node.shadowOffset = {offset[0], offset[1]};
        node.shadowColor = ParseColor(line, std::string_view(value).substr(second + 1));
    }

    Paint ReadPaint(Line& line, const char* key) {
        Paint paint;
        Attribute* a = line.Find(key);
        // A missing attribute and "none" mean the same: the paint stays at its default.
        if (!a || a->value == "none") return paint;
        if (!a->value.empty() && a->value[0] == '#') {
            paint.kind = Paint::Kind::Solid;
            paint.color = ParseColor(line, a->value);
            return paint;
        }
        auto it = gradients_.find(a->value);
        if (it == gradients_.end()) line.Fail("unknown paint '" + a->value + "' (no gradient of that name above)");
        paint.kind = Paint::Kind::Gradient;
        // Shapes that name the same gradient share it; nothing is copied.
        paint.gradient = it->second;
        return paint;
    }

    // Fills in the path first, by instruction, then reads the attributes that shapes have in
    // common. A new instruction needs only a branch that sets node.path.
    void Shape(Line& line, ArtNode& node) {
        const std::string& k = line.keyword;
        bool fillable = true;
        if (k == "circle") {
            auto v = Numbers(line, 3, 3, "cx cy r");
            if (v[2] <= 0) line.Fail("circle radius must be positive");
            AppendArc(node.path, {v[0], v[1]}, {v[2], v[2]}, 0, 360, true);
            node.path.push_back({Op::Close, {}});
        } else if (k == "ellipse") {
            auto v = Numbers(line, 4, 5, "cx cy rx ry [angle]");
            if (v[2] <= 0 || v[3] <= 0) line.Fail("ellipse radii must be positive");
            AppendArc(node.path, {0, 0}, {v[2], v[3]}, 0, 360, true);
            node.path.push_back({Op::Close, {}});
            // The ellipse is built around the origin and then placed, so its angle turns it about
            // its own centre. The node's transform stays free for rotate= and the others.
            Affine2 place = Affine2::TRS({v[0], v[1]}, v.size() == 5 ? v[4] : 0, {1, 1});
            for (auto& s : node.path)
                for (auto& p : s.p) p = place.Apply(p);
        } else if (k == "rect" || k == "roundrect") {
            bool round = k == "roundrect";
            auto v = round ? Numbers(line, 5, 5, "x y w h r") : Numbers(line, 4, 4, "x y w h");
            float x = v[0], y = v[1], w = v[2], h = v[3];
            if (w <= 0 || h <= 0) line.Fail(k + " width and height must be positive");
            // Limits the radius to half the shorter side so corners cannot overlap: a 10 x 4
            // rectangle with radius 5 gets radius 2.
            float r = round ? std::min({v[4], w / 2, h / 2}) : 0;
            if (round && v[4] < 0) line.Fail("roundrect radius must not be negative");
            if (r <= 0) {
                node.path = Polyline({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
            } else {
                node.path.push_back({Op::Move, {{x + r, y}}});
                node.path.push_back({Op::Line, {{x + w - r, y}}});
                // Angle 270 about this centre is the point where the line above ended, so no move
                // is needed. The other corners continue the same way round, from 0, 90 and 180.
                AppendArc(node.path, {x + w - r, y + r}, {r, r}, 270, 90, false);
                node.path.push_back({Op::Line, {{x + w, y + h - r}}});
                AppendArc(node.path, {x + w - r, y + h - r}, {r, r}, 0, 90, false);
                node.path.push_back({Op::Line, {{x + r, y + h}}});
                AppendArc(node.path, {x + r, y + h - r}, {r, r}, 90, 90, false);
                node.path.push_back({Op::Line, {{x, y + r}}});
                AppendArc(node.path, {x + r, y + r}, {r, r}, 180, 90, false);
                node.path.push_back({Op::Close, {}});
            }
        } else if (k == "polygon") {
            node.path = Polyline(PointList(line, 3), true);
        } else if (k == "polyline") {
            node.path = Polyline(PointList(line, 2), false);
        } else if (k == "line") {
            auto v = Numbers(line, 4, 4, "x1 y1 x2 y2");
            node.path = Polyline({{v[0], v[1]}, {v[2], v[3]}}, false);
            fillable = false;
        } else if (k == "arc") {
            auto v = Numbers(line, 6, 6, "cx cy rx ry from to");
            if (v[2] <= 0 || v[3] <= 0) line.Fail("arc radii must be positive");
            // The sign gives the direction: from 90 to 0 sweeps -90, not 270. More than a full
            // turn is cut to one, so 0 to 720 draws 360. The path is left open.
            float sweep = std::clamp(v[5] - v[4], -360.0f, 360.0f);
            if (sweep == 0) line.Fail("arc from and to angles are the same");
            AppendArc(node.path, {v[0], v[1]}, {v[2], v[3]}, v[4], sweep, true);
        } else if (k == "star") {
            auto v = Numbers(line, 5, 6, "cx cy points outer inner [angle]");
            // Written as a negated range so that a value which compares false with everything is
            // refused too, before the conversion to int.
            if (!(v[2] >= 2 && v[2] <= float(ArtLimits::MAX_STAR_POINTS)) || v[2] != std::floor(v[2]))
                line.Fail("star needs a whole number of points from 2 to " + std::to_string(ArtLimits::MAX_STAR_POINTS));
            int points = int(v[2]);
            if (v[3] <= 0 || v[4] <= 0) line.Fail("star radii must be positive");
            // The first tip lies straight along negative y from the centre unless an angle is
            // given.
            float angle = v.size() == 6 ? v[5] : -90.0f;
            std::vector<Vec2> corners;
            // Corners alternate between the outer and inner radius, starting outside: 5 points
            // give 10 corners, 36 degrees apart.
            for (int i = 0; i < points * 2; ++i)
                corners.push_back(ArcPoint({v[0], v[1]}, i % 2 == 0 ? Vec2{v[3], v[3]} : Vec2{v[4], v[4]},
                                           angle + 180.0f * float(i) / float(points)));
            node.path = Polyline(corners, true);
        } else if (k == "path") {
            node.path = ParsePathData(line);
        } else {
            line.Fail("unknown instruction '" + k + "'");
        }

        node.fill = ReadPaint(line, "fill");
        node.stroke = ReadPaint(line, "stroke");
        if (Attribute* a = line.Find("width")) {
            node.strokeWidth = ParseNumber(line, a->value, "stroke width");
            if (node.strokeWidth <= 0) line.Fail("stroke width must be positive");
        }
        ReadPlacement(line, node);
        if (Attribute* a = line.Find("mode")) {
            if (a->value != "erase") line.Fail("mode can only be 'erase'");
            node.erase = true;
        }
        // Comes after the last attribute lookup of a shape; a new attribute must be read above
        // this line.
        line.RejectUnused();
        if (!fillable && node.fill.visible()) line.Fail(k + " cannot be filled; give it a stroke");
        // Applies to erasing shapes as well: fill and stroke decide which area they cover.
        if (!node.fill.visible() && !node.stroke.visible())
            line.Fail(k + " draws nothing: give it fill= or stroke=");
    }

    ArtRecipe recipe_;
    bool hasCanvas_ = false;
    std::map<std::string, std::shared_ptr<const Gradient>> gradients_;
    // Outermost group first. Each pointer leads into a list owned by the entry before it, or by
    // the recipe.
    std::vector<ArtNode*> open_;
    size_t nodes_ = 0;
};

void CollectUses(const std::vector<ArtNode>& nodes, std::vector<std::string>& out) {
    for (auto& n : nodes) {
        // Looks through the names found so far, so each appears once, in order of first use.
        // Groups are searched as well.
        if (n.type == ArtNode::Type::Use && std::find(out.begin(), out.end(), n.useName) == out.end())
            out.push_back(n.useName);
        CollectUses(n.children, out);
    }
}

}  // namespace

ArtRecipe ArtRecipe::Parse(std::string_view text) { return Parser().Run(text); }

std::vector<std::string> ArtRecipe::UsedNames() const {
    std::vector<std::string> names;
    // Lists only uses still in the tree, so call it before ArtLibrary::ResolveUses, which turns
    // them into groups.
    CollectUses(nodes, names);
    return names;
}

}  // namespace engine
