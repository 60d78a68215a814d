/*
 * Turns a recorded run into line-based text and back, and tells whether a replay fits the running
 * game. Write puts out a format line, the header fields in a fixed order, one line per input with
 * its frame as a step from the last, and an end line with a count and checksum. Load reads a file
 * and hands its text to Parse, which checks format, end line and checksum before it reads fields
 * through LineReader. Bad input is reported by throwing ReplayError. Write and Parse mirror each
 * other, so a change to one line's layout must be made in both.
 */
#include "app/Replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "app/Script.h"

namespace {

// 64-bit FNV-1a. Passing an earlier result as h continues that hash, which is how
// ContentFingerprint chains several texts. The loop reads bytes as unsigned char, because a
// negative char would be sign-extended and flip the upper bits of h too.
uint64_t Fnv1a(const std::string& text, uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Pads to 16 digits, so 255 gives 00000000000000ff. Parse compares checksums as text, so the
// padding and lower case are part of the format.
std::string Hex64(uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

// Nine significant digits are enough for a float to read back as the same value; 0.1f is written
// as 0.100000001.
std::string Float(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}

// Hexadecimal floating point keeps every bit of the double, and strtod in LineReader::Real reads
// it back unchanged. A rounded clock would not compare equal after a round trip.
std::string Exact(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%a", v);
    return b;
}

// True for the given half, Down or Up, of a tap: a pointer event without a place of its own, made
// by TAP_POINTER. Write folds two such halves into one "t" line.
bool IsTapHalf(const Replay::Input& in, engine::PointerAction action) {
    return in.kind == Replay::Input::Kind::Pointer && !in.pointer.event.aimed && in.pointer.action == action &&
           in.pointer.event.pointerId == engine::Input::TAP_POINTER;
}

// Checks only that up completes the click; the caller has already made sure that down is an aimed
// Down. Places are compared exactly, because the "c" line stores one place for both halves and any
// difference would be lost.
bool SameClickUp(const Replay::Input& down, const Replay::Input& up) {
    return up.kind == Replay::Input::Kind::Pointer && up.frame == down.frame && up.pointer.event.aimed &&
           up.pointer.action == engine::PointerAction::Up && up.pointer.event.pointerId == down.pointer.event.pointerId &&
           up.pointer.event.screenPosition.x == down.pointer.event.screenPosition.x &&
           up.pointer.event.screenPosition.y == down.pointer.event.screenPosition.y;
}

// Reads the fields of one line; every failure names the file and the line.
class LineReader {
public:
    // The line is split at whitespace, and each reading method takes the next word. Fields must
    // therefore be read in the order in which Write put them.
    LineReader(std::string source, int number, const std::string& line)
        : source_(std::move(source)), number_(number), words_(line) {}

    [[noreturn]] void Fail(const std::string& why) const {
        throw ReplayError(source_ + ": line " + std::to_string(number_) + ": " + why);
    }
    std::string Word(const char* what) {
        std::string w;
        if (!(words_ >> w)) Fail(std::string("missing ") + what);
        return w;
    }
    // For optional trailing words, such as "mirror" on the run line: the end of the line gives
    // nullopt where Word would fail.
    std::optional<std::string> MaybeWord() {
        std::string w;
        if (!(words_ >> w)) return std::nullopt;
        return w;
    }
    // Takes a decimal number from min to max, both included. The whole word must be used up, so
    // "12x" fails, and so does "+5", which strtol alone would accept. Word never returns an empty
    // string, so w[0] is a real character.
    long Whole(const char* what, long min, long max) {
        std::string w = Word(what);
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(w.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || v < min || v > max || w[0] == '+')
            Fail(std::string(what) + " " + Excerpt(w) + " is not a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max));
        return v;
    }
    uint64_t Unsigned(const char* what) {
        std::string w = Word(what);
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(w.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps, turning "-1" into the largest value, so signs
        // are refused by hand.
        if (*end != '\0' || errno == ERANGE || w[0] == '-' || w[0] == '+')
            Fail(std::string(what) + " " + Excerpt(w) + " is not a whole number");
        return uint64_t(v);
    }
    double Real(const char* what) {
        std::string w = Word(what);
        char* end = nullptr;
        double v = std::strtod(w.c_str(), &end);
        // Refuses "nan" and "inf", which strtod reads happily, as well as numbers too large for a
        // double, which come back infinite.
        if (*end != '\0' || !std::isfinite(v)) Fail(std::string(what) + " " + Excerpt(w) + " is not a number");
        return v;
    }
    // Call this after the last field of a line; leftover words are an error, not ignored.
    void End() {
        std::string rest;
        if (words_ >> rest) Fail("unexpected " + Excerpt(rest));
    }

private:
    std::string source_;
    int number_;
    std::istringstream words_;
};

}  // namespace

// Compares only what counts for the kind. The place of an unaimed pointer event is skipped,
// because Write does not store it and Parse fills in the middle of the view; comparing it could
// make a replay differ from its own reread copy.
bool Replay::Input::operator==(const Input& o) const {
    if (frame != o.frame || kind != o.kind) return false;
    switch (kind) {
        case Kind::Pointer:
            return pointer.action == o.pointer.action && pointer.event.aimed == o.pointer.event.aimed &&
                   pointer.event.pointerId == o.pointer.event.pointerId &&
                   (!pointer.event.aimed || (pointer.event.screenPosition.x == o.pointer.event.screenPosition.x &&
                                             pointer.event.screenPosition.y == o.pointer.event.screenPosition.y));
        case Kind::Key: return key == o.key;
        case Kind::Wheel:
            return wheel.screenPosition.x == o.wheel.screenPosition.x &&
                   wheel.screenPosition.y == o.wheel.screenPosition.y && wheel.notches == o.wheel.notches;
        case Kind::Focus:
        case Kind::Video: return flag == o.flag;
    }
    return false;
}

bool Replay::operator==(const Replay& o) const {
    return game == o.game && content == o.content && width == o.width && height == o.height && seed == o.seed &&
           challenge == o.challenge && mirror == o.mirror && look == o.look && bestScore == o.bestScore &&
           bestHoopStreak == o.bestHoopStreak && videoAvailable == o.videoAvailable &&
           videoDecided == o.videoDecided && clock == o.clock && score == o.score && hoops == o.hoops &&
           frames == o.frames && inputs == o.inputs;
}

std::string ContentFingerprint(const std::vector<std::string>& texts) {
    uint64_t h = 0xcbf29ce484222325ull;
    // The zero byte after each text marks where it ends, so {"ab", "c"} and {"a", "bc"} hash
    // differently. The order of the texts counts too.
    for (const std::string& t : texts) h = Fnv1a(t + '\0', h);
    return Hex64(h);
}

// The header lines must follow the order list in Parse, which accepts no other sequence.
std::string Replay::Write() const {
    std::string out = "skyloop replay " + std::to_string(FORMAT) + "\n";
    out += "game " + game + "\n";
    out += "content " + content + "\n";
    out += "view " + std::to_string(width) + "x" + std::to_string(height) + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    // Challenge 0 means an endless run, and mirror is written only with a challenge.
    out += challenge == 0 ? std::string("run endless\n")
                          : "run challenge " + std::to_string(challenge) + (mirror ? " mirror\n" : "\n");
    // Names are separated by spaces and Parse reads exactly four, so look must hold four names
    // with no whitespace in them.
    out += "look";
    for (const std::string& skin : look) out += " " + skin;
    out += "\nrecords " + std::to_string(bestScore) + " " + std::to_string(bestHoopStreak) + "\n";
    out += std::string("video ") + (videoAvailable ? "on" : "off") +
           (videoDecided ? (*videoDecided ? " finish" : " abort") : "") + "\n";
    out += "clock " + std::to_string(clock.frame) + " " + Exact(clock.time) + " " + Exact(clock.unscaledTime) + " " +
           Exact(clock.fixedTime) + " " + Exact(clock.physicsAccumulator) + "\n";
    out += "result " + std::to_string(score) + " " + std::to_string(hoops) + " " + std::to_string(frames) + "\n";
    out += "inputs\n";
    // Frames are stored as steps: inputs at frames 5, 5 and 12 become +5, +0 and +7. Inputs must
    // be in frame order, because Parse refuses a negative step.
    long last = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Input& in = inputs[i];
        out += "+" + std::to_string(in.frame - last) + " ";
        last = in.frame;
        switch (in.kind) {
            case Input::Kind::Pointer: {
                const engine::PointerInput& p = in.pointer;
                bool down = p.action == engine::PointerAction::Down;
                // A move is written with its place and read back as aimed. The break leaves the
                // switch, so the press and release cases below never see a Move.
                if (p.action == engine::PointerAction::Move) {
                    out += "m " + Float(p.event.screenPosition.x) + " " + Float(p.event.screenPosition.y) + " " +
                           std::to_string(p.event.pointerId) + "\n";
                    break;
                }
                // A Down directly followed by its Up in the same frame becomes a single "t". The
                // extra ++i skips the Up, and last stays right because both share one frame.
                if (IsTapHalf(in, engine::PointerAction::Down) && i + 1 < inputs.size() &&
                    inputs[i + 1].frame == in.frame && IsTapHalf(inputs[i + 1], engine::PointerAction::Up)) {
                    out += "t\n";
                    ++i;
                } else if (p.event.aimed && down && i + 1 < inputs.size() && SameClickUp(in, inputs[i + 1])) {
                    // A click: pressed and released in one frame at one place.
                    out += "c " + Float(p.event.screenPosition.x) + " " + Float(p.event.screenPosition.y) + " " +
                           std::to_string(p.event.pointerId) + "\n";
                    ++i;
                } else if (!p.event.aimed) {
                    // Capital letters mark events without a place, so only the pointer id follows;
                    // lower-case d and u carry x and y first.
                    out += std::string(down ? "D " : "U ") + std::to_string(p.event.pointerId) + "\n";
                } else {
                    out += std::string(down ? "d " : "u ") + Float(p.event.screenPosition.x) + " " +
                           Float(p.event.screenPosition.y) + " " + std::to_string(p.event.pointerId) + "\n";
                }
                break;
            }
            case Input::Kind::Key: out += "k " + in.key + "\n"; break;
            case Input::Kind::Wheel:
                out += "w " + Float(in.wheel.screenPosition.x) + " " + Float(in.wheel.screenPosition.y) + " " +
                       Float(in.wheel.notches) + "\n";
                break;
            case Input::Kind::Focus: out += std::string("f ") + (in.flag ? "1" : "0") + "\n"; break;
            case Input::Kind::Video: out += std::string("v ") + (in.flag ? "1" : "0") + "\n"; break;
        }
    }
    // The checksum covers everything before the end line, including the newline just before it.
    // The count is of inputs, not lines: a lone "t" line gives a count of 2.
    return out + "end " + std::to_string(inputs.size()) + " " + Hex64(Fnv1a(out)) + "\n";
}

Replay Replay::Parse(const std::string& text, const std::string& source) {
    const std::string magic = "skyloop replay ";
    if (text.compare(0, magic.size(), magic) != 0) throw ReplayError(source + " is not a skyloop replay");
    {
        // The format is checked before the checksum, so a replay of another format is named as
        // such and not called damaged.
        size_t eol = text.find('\n');
        std::string version = text.substr(magic.size(), eol == std::string::npos ? std::string::npos : eol - magic.size());
        if (version != std::to_string(FORMAT))
            throw ReplayError(source + " is a replay of format " + Excerpt(version) + "; this skyloop reads format " +
                              std::to_string(FORMAT));
    }
    // The checksum line closes the file: without it the file was cut short.
    if (text.empty() || text.back() != '\n') throw ReplayError(source + " is cut short: it does not end with its end line");
    // Looks for the newline before the last line, starting at size - 2 to step over the closing
    // one. The prefix check above guarantees enough characters for that subtraction.
    size_t lastStart = text.rfind('\n', text.size() - 2);
    lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
    std::string body = text.substr(0, lastStart), endLine = text.substr(lastStart, text.size() - 1 - lastStart);
    if (endLine.compare(0, 4, "end ") != 0) throw ReplayError(source + " is cut short: it does not end with its end line");
    size_t count = 0;
    std::string check;
    {
        std::istringstream words(endLine.substr(4));
        std::string extra;
        // Exactly two words must follow "end"; a third makes the line damaged.
        if (!(words >> count >> check) || (words >> extra))
            throw ReplayError(source + ": its end line is damaged");
    }
    // body holds the same bytes that Write hashed, so even a changed space or line ending is
    // caught here, before any field is read.
    if (check != Hex64(Fnv1a(body))) throw ReplayError(source + " is damaged: its checksum does not match its contents");

    Replay r;
    bool haveInputs = false;
    // Each field is required once, in this order. The input lines depend on it: they need the view
    // size for unaimed events and the frame count from the result line for their range check.
    const std::vector<std::string> order{"game", "content", "view", "seed", "run", "look",
                                         "records", "video", "clock", "result", "inputs"};
    size_t nextField = 0;
    std::istringstream lines(body);
    int number = 0;
    long frame = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (number == 1) continue;  // the format line, checked above
        LineReader in(source, number, line);
        // Once the "inputs" line has been seen, each further line is an input and no longer a
        // header field.
        if (haveInputs) {
            std::string delta = in.Word("frame step");
            if (delta.size() < 2 || delta[0] != '+') in.Fail(Excerpt(delta) + " is not a frame step (+N)");
            errno = 0;
            char* end = nullptr;
            long step = std::strtol(delta.c_str() + 1, &end, 10);
            // strtol would take a second sign, so "+-3" and "++3" are refused here. Capping the
            // step also keeps the sum below within twice MAX_FRAME, as frame itself has already
            // been held to the run's length.
            if (*end != '\0' || errno == ERANGE || step < 0 || delta[1] == '-' || delta[1] == '+' ||
                step > Script::MAX_FRAME)
                in.Fail(Excerpt(delta) + " is not a frame step (+N)");
            frame += step;
            // Counting starts from 0 and the first valid frame is 1, so a first input with +0
            // fails. Later ones may use +0 to share a frame.
            if (frame < 1 || frame > r.frames) in.Fail("frame " + std::to_string(frame) + " is outside the run");
            Input input;
            input.frame = frame;
            std::string code = in.Word("input");
            // Reads the rest of a pointer line in Write's order: x and y if aimed, then the
            // pointer id. It fills input but does not append it, which lets "c" reuse the result
            // for its second half.
            auto pointer = [&](engine::PointerAction action, bool aimed) {
                input.kind = Input::Kind::Pointer;
                input.pointer.action = action;
                input.pointer.event.aimed = aimed;
                if (aimed) {
                    double x = in.Real("x"), y = in.Real("y");
                    if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) in.Fail("a place far off the window");
                    input.pointer.event.screenPosition = {float(x), float(y)};
                } else {
                    // Unaimed events get the middle of the view: 270, 480 for a 540x960 run.
                    input.pointer.event.screenPosition = {float(r.width) / 2, float(r.height) / 2};
                }
                input.pointer.event.pointerId = int(in.Whole("pointer", -1000000, 1000000));
            };
            if (code == "t") {
                input.kind = Input::Kind::Pointer;
                input.pointer = {engine::PointerAction::Down,
                                 {{float(r.width) / 2, float(r.height) / 2}, engine::Input::TAP_POINTER, false}};
                // One "t" line yields two inputs. The Down is appended here, and the same input,
                // changed to Up, is appended by the shared push_back after the chain. "c" works
                // the same way.
                r.inputs.push_back(input);
                input.pointer.action = engine::PointerAction::Up;
            } else if (code == "c") {
                pointer(engine::PointerAction::Down, true);
                r.inputs.push_back(input);
                input.pointer.action = engine::PointerAction::Up;
            } else if (code == "m") {
                pointer(engine::PointerAction::Move, true);
            } else if (code == "w") {
                input.kind = Input::Kind::Wheel;
                double x = in.Real("x"), y = in.Real("y"), notches = in.Real("notches");
                // The limits apply before the doubles are narrowed to float, as for pointer
                // places.
                if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6 || std::fabs(notches) > 1e6) in.Fail("a wheel turn out of range");
                input.wheel = {{float(x), float(y)}, float(notches)};
            } else if (code == "d" || code == "u") {
                pointer(code == "d" ? engine::PointerAction::Down : engine::PointerAction::Up, true);
            } else if (code == "D" || code == "U") {
                pointer(code == "D" ? engine::PointerAction::Down : engine::PointerAction::Up, false);
            } else if (code == "k") {
                input.kind = Input::Kind::Key;
                input.key = in.Word("key name");
                const auto& names = Script::KeyNames();
                // Key names are checked against Script's own list, so an unknown name stops the
                // load and not the playback.
                if (std::find(names.begin(), names.end(), input.key) == names.end())
                    in.Fail("unknown key " + Excerpt(input.key));
            } else if (code == "f" || code == "v") {
                input.kind = code == "f" ? Input::Kind::Focus : Input::Kind::Video;
                input.flag = in.Whole(code == "f" ? "focus" : "video", 0, 1) == 1;
            } else {
                in.Fail("unknown input " + Excerpt(code));
            }
            // Reached by each input code, so extra words after a complete input are refused before
            // its last half is stored.
            in.End();
            r.inputs.push_back(input);
            continue;
        }
        std::string field = in.Word("field");
        // A missing, repeated or misplaced field shows up as a mismatch with the one expected
        // next; a seed line straight after content fails because "view" is due.
        if (nextField >= order.size() || field != order[nextField])
            in.Fail("expected \"" + order[std::min(nextField, order.size() - 1)] + "\", found " + Excerpt(field));
        ++nextField;
        if (field == "game") {
            r.game = in.Word("version");
        } else if (field == "content") {
            r.content = in.Word("fingerprint");
        } else if (field == "view") {
            std::string size = in.Word("size");
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The fourth conversion is there to catch trailing text: "540x960" fills three values
            // and passes, while "540x960z" fills four and fails. Both sides must be from 64 to
            // 16384.
            if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 || h < 64 ||
                w > 16384 || h > 16384)
                in.Fail("view " + Excerpt(size) + " is not WIDTHxHEIGHT");
            r.width = w;
            r.height = h;
        } else if (field == "seed") {
            r.seed = in.Unsigned("seed");
        } else if (field == "run") {
            std::string mode = in.Word("mode");
            if (mode == "challenge") {
                // Levels start at 1 because 0 stands for an endless run.
                r.challenge = int(in.Whole("level", 1, 100000));
                if (auto m = in.MaybeWord()) {
                    if (*m != "mirror") in.Fail("unexpected " + Excerpt(*m));
                    r.mirror = true;
                }
            } else if (mode != "endless") {
                in.Fail("the run is \"endless\" or \"challenge N\", not " + Excerpt(mode));
            }
        } else if (field == "look") {
            for (int k = 0; k < 4; ++k) r.look.push_back(in.Word("skin"));
        } else if (field == "records") {
            r.bestScore = int(in.Whole("best score", 0, 1 << 30));
            r.bestHoopStreak = int(in.Whole("hoop streak", 0, 1 << 30));
        } else if (field == "video") {
            std::string on = in.Word("video");
            if (on != "on" && on != "off") in.Fail("video is on or off, not " + Excerpt(on));
            r.videoAvailable = on == "on";
            // With no third word videoDecided stays unset, which is distinct from "abort", stored
            // as false.
            if (auto d = in.MaybeWord()) {
                if (*d != "finish" && *d != "abort") in.Fail("a video ends with finish or abort, not " + Excerpt(*d));
                r.videoDecided = *d == "finish";
            }
        } else if (field == "clock") {
            // Same order as in Write. Real accepts the hexadecimal form, so the clock values come
            // back bit for bit.
            r.clock.frame = in.Unsigned("frame");
            r.clock.time = in.Real("time");
            r.clock.unscaledTime = in.Real("unscaled time");
            r.clock.fixedTime = in.Real("physics time");
            r.clock.physicsAccumulator = in.Real("physics accumulator");
        } else if (field == "result") {
            r.score = int(in.Whole("score", 0, 1 << 30));
            r.hoops = int(in.Whole("hoops", 0, 1 << 30));
            // At least one frame is required; this value is the upper limit for the input frames
            // that follow.
            r.frames = in.Whole("frames", 1, Script::MAX_FRAME);
        } else if (field == "inputs") {
            haveInputs = true;
        }
        in.End();
    }
    // "inputs" is the last entry in order, so while it is unseen nextField is still a valid index
    // and names the first absent line.
    if (!haveInputs) throw ReplayError(source + ": the \"" + order[nextField] + "\" line is missing");
    // Compares against the expanded inputs, so "t" and "c" each count as two, matching what Write
    // counted.
    if (count != r.inputs.size()) throw ReplayError(source + ": its end line counts " + std::to_string(count) +
                                                    " inputs, but it holds " + std::to_string(r.inputs.size()));
    return r;
}

Replay Replay::Load(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) throw ReplayError("cannot read the replay " + path + ": " + std::strerror(errno));
    // Opening a folder for reading can succeed on some systems and fail only at the first read, so
    // it gets its own message here.
    if (S_ISDIR(info.st_mode)) throw ReplayError("the replay " + path + " is a folder, not a file");
    // The deleter closes the file on every way out, including the throws below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw ReplayError("cannot read the replay " + path + ": " + std::strerror(errno));
    std::string text;
    char buffer[64 * 1024];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        // Checked before appending, so text never grows past MAX_BYTES, however large the file is.
        if (text.size() + got > MAX_BYTES)
            throw ReplayError("the replay " + path + " is larger than " + std::to_string(MAX_BYTES >> 20) +
                              " MiB: not a replay of this game");
        text.append(buffer, got);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and without it a failed read would pass for a short file.
    if (std::ferror(file.get())) throw ReplayError("cannot read the replay " + path + ": " + std::strerror(errno));
    if (text.empty()) throw ReplayError("the replay " + path + " is empty");
    return Parse(text, path);
}

// Returns an empty string when the replay fits, otherwise the reason as part of a sentence. The
// version is compared first, so it is the reason given when both differ.
std::string Replay::Mismatch(const std::string& version, const std::string& contentHere) const {
    if (game != version)
        return "it was played by skyloop " + Excerpt(game) + " and this is skyloop " + version +
               ", whose runs go otherwise";
    if (content != contentHere)
        return "it was played with other levels or difficulty than these (another --resources or --challenges "
               "file?)";
    return {};
}
