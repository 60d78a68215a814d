#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A malformed recipe. The message names the line ("line 7: ...").
class ArtError : public std::runtime_error {
public:
    ArtError(int line, const std::string& message);
    // The same mistake, said of a file: "ball.art: line 7: ...".
    ArtError(const std::string& file, const ArtError& inner);
    int line() const { return line_; }
private:
    int line_;
};

struct GradientStop {
    float offset = 0;  // 0..1 along the gradient
    Color color;
};

// A colour ramp laid out in the user space of the shape that paints with it.
struct Gradient {
    enum class Kind { Linear, Radial };
    Kind kind = Kind::Linear;
    std::string name;
    Vec2 from;        // linear: start point; radial: centre
    Vec2 to;          // linear: end point
    float radius = 0; // radial only
    std::vector<GradientStop> stops;  // sorted by offset
    Color At(float t) const;
};

struct Paint {
    enum class Kind { None, Solid, Gradient };
    Kind kind = Kind::None;
    Color color;
    std::shared_ptr<const Gradient> gradient;
    bool visible() const { return kind != Kind::None; }
};

// Outline of a shape: moves, straight lines and Bezier curves, in user space.
struct PathSegment {
    enum class Op { Move, Line, Quad, Cubic, Close };
    Op op = Op::Move;
    Vec2 p[3];  // Move/Line: p[0]; Quad: control p[0], end p[1]; Cubic: p[0], p[1], end p[2]
};

struct ArtNode {
    enum class Type { Shape, Group, Use };
    Type type = Type::Shape;
    int line = 0;           // where it was written, for messages
    std::string kind;       // "circle", "group", "use", ...
    Affine2 transform;      // relative to the parent
    float opacity = 1;

    // Shape
    std::vector<PathSegment> path;
    Paint fill;
    Paint stroke;
    float strokeWidth = 1;
    bool erase = false;     // clears what lies beneath instead of painting

    // Group
    std::vector<ArtNode> children;
    bool hasShadow = false;  // the children's silhouette drawn first, offset
    Vec2 shadowOffset;
    Color shadowColor;

    // Use: draws another recipe of the library here
    std::string useName;
};

// A picture described as text, one drawing instruction a line:
//
//   canvas 256 256                      # size in pixels; "wrap=x" makes it tile sideways
//   linear-gradient sky 0 0 0 256 0:#6ec6ff 1:#e6f6ff
//   rect 0 0 256 256 fill=sky
//   circle 128 128 100 fill=#f28c28 stroke=#222 width=6
//   group translate=128,128 rotate=30 opacity=0.5 shadow=0,4,#00000040
//     ellipse 0 0 40 20 fill=#ffffff
//   end
//
// Coordinates are pixels, y down, angles in degrees clockwise on screen.
// Shapes: circle, ellipse, rect, roundrect, polygon, polyline, line, arc,
// star, path (M L H V Q C Z, lower case for relative moves). Attributes:
// fill, stroke (#rgb, #rrggbb, #rrggbbaa, none or a gradient's name), width,
// opacity, translate, rotate (a or a,cx,cy), scale (s or sx,sy); groups also
// take shadow=dx,dy,#colour, their silhouette laid under them. A shape with
// mode=erase clears what lies beneath it, within its group when the group
// has opacity or a shadow, else within the picture: holes in icons. Strokes
// have round ends and joins. Overlapping outlines add up; an outline drawn
// the other way round cuts a hole.
//
// A recipe is outside input (a resource folder may be anyone's): these caps
// keep a damaged or hostile one from taking the memory or the minutes a
// picture never needs. A recipe past one is an error naming its line.
struct ArtLimits {
    static constexpr int MAX_CANVAS_SIDE = 2048;           // pixels
    static constexpr int MAX_CANVAS_PIXELS = 1024 * 1024;  // width x height
    static constexpr size_t MAX_NESTING = 8;               // groups (and uses) within one another
    static constexpr int MAX_STAR_POINTS = 256;
    static constexpr size_t MAX_SHAPE_POINTS = 4096;       // points or path numbers of one shape
    static constexpr size_t MAX_LINE_BYTES = 64 * 1024;
    static constexpr size_t MAX_NODES = 20000;             // shapes and groups, once uses are expanded
    static constexpr long MAX_LIBRARY_PIXELS = 32L * 1024 * 1024;  // all pictures of a folder together
};

struct ArtRecipe {
    int width = 0;
    int height = 0;
    int canvasLine = 1;  // where the size was given, for messages
    bool wrapX = false;  // shapes leaving one side come back on the other
    std::vector<std::shared_ptr<const Gradient>> gradients;
    std::vector<ArtNode> nodes;

    // Throws ArtError naming the line of the first mistake.
    static ArtRecipe Parse(std::string_view text);

    // Names of the recipes this one draws with "use", in order of appearance.
    std::vector<std::string> UsedNames() const;
};

}  // namespace engine
