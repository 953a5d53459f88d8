/*
 * Reads a text script into a list of commands and plays them into the touch queue and the virtual
 * input. The loader hands the file's text to the parser, which checks each line against the
 * frames, fingers and shot names before it and stops at the first error, so a script is accepted
 * whole or not at all. The player walks the commands once with a cursor for input, but looks up
 * shots and quits by frame number. A frame therefore goes: feedBefore, the frame itself, then
 * shotsAfter and quitsAfter.
 */
#include "engine/platform/sdl/InputScript.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/PrintableText.h"

namespace eng::sdl {

namespace {

constexpr int kTapFinger = 0;
constexpr int kMaxFinger = 9;
// Well inside the range of int, so an accepted frame can be narrowed from the wide sum without
// loss.
constexpr int kMaxFrame = 100'000'000;

// The carriage return counts as a blank, so files with Windows line ends parse the same. The words
// are views into the text behind `line` and hold only as long as that text does.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave an empty word here, which must not count as an
        // argument.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be a number: "12x" stops at the x, so `end` falls short and the word is
// refused. `out` may have been written even then, so use it only after true.
bool toInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool toFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also accepts "inf" and "nan"; neither is a position or a deflection.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
           std::isfinite(out);
#else
    // A library without from_chars for floats (the web build's): strtof, held to the same
    // grammar (no sign but '-', no blanks, no hexadecimal, nothing out of range).
    if (text.empty() || text.front() == '+' || text.front() == ' ' ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtof needs a terminating zero, which a view into the middle of a line does not have.
    const std::string copy(text);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
#endif
}

// The name becomes a file name in the shots folder. Without slashes or a leading dot, names such
// as "../a" or "a/b" are refused.
bool isShotName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Parses one text. The last frame, the held fingers and the shot names carry over from line to
// line, and run moves the finished script out, so each text needs a new parser.
class ScriptParser {
  public:
    explicit ScriptParser(std::string sourceName) : source_(std::move(sourceName)) {}

    InputScriptParse run(std::string_view text) {
        InputScriptParse result;
        int lineNumber = 0;
        std::size_t pos = 0;
        // With <=, the text after a last line break is visited too, as a blank line that adds
        // nothing. For "a\nb" (size 3), pos goes 0, 2, 4: two lines, then the loop ends.
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            ++lineNumber;
            if (!parseLine(text.substr(pos, end - pos), lineNumber)) {
                result.error =
                    printableText(source_ + ":" + std::to_string(lineNumber) + ": " + error_);
                return result;
            }
            pos = end + 1;
        }
        result.script = std::move(script_);
        return result;
    }

  private:
    // Returns false so that a check can store its message and leave in one statement.
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool parseLine(std::string_view line, int lineNumber) {
        // A '#' starts a comment even in the middle of a word, so no argument can contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty())
            return true;
        ScriptCommand command;
        command.line = lineNumber;
        if (!parseFrame(words[0], command.frame))
            return false;
        if (words.size() < 2)
            return fail("a frame needs a command after it");
        const std::string_view verb = words[1];
        const std::vector<std::string_view> args(words.begin() + 2, words.end());
        bool ok = false;
        if (verb == "tap")
            ok = parseTap(args, command);
        else if (verb == "down" || verb == "move" || verb == "up")
            ok = parseFinger(verb, args, command);
        else if (verb == "stick")
            ok = parseStick(args, command);
        else if (verb == "key")
            ok = parseKey(args, command);
        else if (verb == "shot")
            ok = parseShot(args, command);
        else if (verb == "quit")
            ok = expectCount(verb, args, 0) && (command.kind = ScriptCommand::Kind::Quit, true);
        else
            return fail("unknown command '" + std::string(verb) +
                        "' (tap, down, move, up, stick, key, shot, quit)");
        if (!ok)
            return false;
        // Moved on only by a complete command: a relative frame counts from the last command, not
        // from a blank or comment line.
        previousFrame_ = command.frame;
        script_.commands.push_back(std::move(command));
        return true;
    }

    // Turns N or +N into an absolute frame. After a command at frame 120, "+30" gives 150 and "+0"
    // gives 120 again. As the first command "+30" gives 30, since previousFrame_ starts at 0,
    // while "+0" is refused.
    bool parseFrame(std::string_view word, int& frame) {
        const bool relative = word.front() == '+';
        int n = 0;
        // A lone "+" leaves an empty text, which toInt refuses. The test for n < 0 catches both
        // "-5" and "+-5".
        if (!toInt(relative ? word.substr(1) : word, n) || n < 0)
            return fail("'" + std::string(word) + "' is not a frame number (N or +N)");
        // Summed wide: "+2147483647" must not overflow.
        const long long wanted = relative ? static_cast<long long>(previousFrame_) + n : n;
        if (wanted < 1)
            return fail("frames count from 1");
        if (wanted > kMaxFrame)
            return fail("frame " + std::to_string(wanted) + " is too far");
        frame = static_cast<int>(wanted);
        // Only an absolute number can get here with an earlier frame. The player depends on this
        // order, because its cursor stops at the first command of a later frame.
        if (frame < previousFrame_)
            return fail("frame " + std::to_string(frame) + " comes before frame " +
                        std::to_string(previousFrame_) + " of an earlier line");
        return true;
    }

    // `shape` describes the expected arguments in the message and is not used when `count` is 0.
    bool expectCount(std::string_view verb, const std::vector<std::string_view>& args,
                     std::size_t count, const char* shape = "") {
        if (args.size() == count)
            return true;
        return fail("'" + std::string(verb) + "' takes " +
                    (count == 0 ? std::string("nothing") : std::string(shape)));
    }

    bool parsePoint(std::string_view x, std::string_view y, Vec2& out) {
        if (!toFloat(x, out.x) || !toFloat(y, out.y))
            return fail("'" + std::string(x) + " " + std::string(y) +
                        "' is not a point in design points");
        return true;
    }

    bool parseTap(const std::vector<std::string_view>& args, ScriptCommand& command) {
        if (!expectCount("tap", args, 2, "X Y"))
            return false;
        // A tap puts finger 0 down and lifts it before the same frame, which would break a touch
        // that finger is already holding. held_ stays as it is, since the finger is up again
        // afterwards.
        if (held_.count(kTapFinger))
            return fail("'tap' uses finger 0, which is down since an earlier line");
        command.kind = ScriptCommand::Kind::Tap;
        command.finger = kTapFinger;
        return parsePoint(args[0], args[1], command.value);
    }

    bool parseFinger(std::string_view verb, const std::vector<std::string_view>& args,
                     ScriptCommand& command) {
        if (!expectCount(verb, args, 3, "FINGER X Y"))
            return false;
        if (!toInt(args[0], command.finger) || command.finger < 0 || command.finger > kMaxFinger)
            return fail("'" + std::string(args[0]) + "' is not a finger from 0 to " +
                        std::to_string(kMaxFinger));
        if (!parsePoint(args[1], args[2], command.value))
            return false;
        // held_ is the state after all earlier lines, so `down` needs the finger absent and `move`
        // or `up` needs it present. A finger still held at the end of the script is accepted.
        const bool down = held_.count(command.finger) > 0;
        const std::string finger = "finger " + std::to_string(command.finger);
        if (verb == "down") {
            if (down)
                return fail(finger + " is already down");
            held_.insert(command.finger);
            command.kind = ScriptCommand::Kind::Down;
        } else {
            if (!down)
                return fail(finger + " is not down");
            if (verb == "up") {
                held_.erase(command.finger);
                command.kind = ScriptCommand::Kind::Up;
            } else {
                command.kind = ScriptCommand::Kind::Move;
            }
        }
        return true;
    }

    bool parseStick(const std::vector<std::string_view>& args, ScriptCommand& command) {
        if (!expectCount("stick", args, 2, "X Y (each -1 to 1)"))
            return false;
        Vec2& v = command.value;
        // Each axis is checked by itself, so "1 1" passes although it is longer than 1. A NaN
        // would slip through the comparisons, but toFloat has already refused it.
        if (!toFloat(args[0], v.x) || !toFloat(args[1], v.y) || std::fabs(v.x) > 1.0f ||
            std::fabs(v.y) > 1.0f)
            return fail("stick '" + std::string(args[0]) + " " + std::string(args[1]) +
                        "': each axis is a number from -1 to 1");
        command.kind = ScriptCommand::Kind::Stick;
        return true;
    }

    bool parseKey(const std::vector<std::string_view>& args, ScriptCommand& command) {
        if (!expectCount("key", args, 1, "a key name"))
            return false;
        const std::string_view key = args[0];
        using Kind = ScriptCommand::Kind;
        if (key == "pause")
            command.kind = Kind::KeyPause;
        else if (key == "tap")
            command.kind = Kind::KeyTap;
        else if (key == "back")
            command.kind = Kind::KeyBack;
        else if (key == "light")
            command.kind = Kind::KeyLight;
        else if (key == "left" || key == "right" || key == "up" || key == "down") {
            command.kind = Kind::KeyNavigate;
            // Menu steps are unit vectors with y up, like the design points.
            command.value = key == "left"    ? Vec2{-1, 0}
                            : key == "right" ? Vec2{1, 0}
                            : key == "up"    ? Vec2{0, 1}
                                             : Vec2{0, -1};
        } else
            return fail("unknown key '" + std::string(key) +
                        "' (pause, tap, back, light, left, right, up, down)");
        return true;
    }

    bool parseShot(const std::vector<std::string_view>& args, ScriptCommand& command) {
        if (!expectCount("shot", args, 1, "a NAME"))
            return false;
        if (!isShotName(args[0]))
            return fail("shot name '" + std::string(args[0]) +
                        "': letters, digits, '_', '-' and '.' only, not starting with '.'");
        command.name = std::string(args[0]);
        // insert reports false for a name already present; two shots of one name would go to the
        // same file.
        if (!shotNames_.insert(command.name).second)
            return fail("shot '" + command.name + "' is taken twice");
        command.kind = ScriptCommand::Kind::Shot;
        return true;
    }

    std::string source_;
    std::string error_;
    InputScript script_;
    int previousFrame_ = 0;
    std::set<int> held_;
    std::set<std::string> shotNames_;
};

}  // namespace

// `sourceName` only goes in front of error messages; nothing is opened here.
InputScriptParse parseInputScript(std::string_view text, const std::string& sourceName) {
    return ScriptParser(sourceName).run(text);
}

InputScriptParse loadInputScript(const std::string& path) {
    InputScriptParse result;
    std::error_code ec;
    // Some systems let a folder be opened as a file and fail only on reading, so it is caught by
    // name first. With `ec` the test does not throw, and a missing path falls through to the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        result.error = printableText(path) + ": is a folder, not an input script";
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.error = printableText(path) + ": cannot open the input script";
        return result;
    }
    std::ostringstream text;
    // An empty file inserts nothing, which sets the fail bit of `text`, not of `file`. It goes on
    // to the parser and gives a script without commands.
    text << file.rdbuf();
    if (file.bad()) {
        result.error = printableText(path) + ": cannot read the input script";
        return result;
    }
    return parseInputScript(text.str(), path);
}

std::string scriptShotPath(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / (name + ".png")).string();
}

// The queue and the input are kept as references, so both must outlive the player; the script is
// the player's own.
InputScriptPlayer::InputScriptPlayer(InputScript script, InputQueue& queue, VirtualInput& input)
    : script_(std::move(script)), queue_(queue), input_(input) {}

void InputScriptPlayer::feedBefore(int frame) {
    using Kind = ScriptCommand::Kind;
    // The cursor only moves forward, so a second call for the same frame feeds nothing. Commands
    // of frames that were passed over are still delivered: after frame 3, a call for 6 feeds those
    // stamped 4, 5 and 6, in file order.
    while (next_ < script_.commands.size() && script_.commands[next_].frame <= frame) {
        const ScriptCommand& c = script_.commands[next_++];
        switch (c.kind) {
            case Kind::Tap:
                // Both halves of the tap are queued before the same frame, in this order.
                queue_.push(TouchPhase::Began, c.finger, c.value);
                queue_.push(TouchPhase::Ended, c.finger, c.value);
                break;
            case Kind::Down:
                queue_.push(TouchPhase::Began, c.finger, c.value);
                break;
            case Kind::Move:
                queue_.push(TouchPhase::Moved, c.finger, c.value);
                break;
            case Kind::Up:
                queue_.push(TouchPhase::Ended, c.finger, c.value);
                break;
            case Kind::Stick:
                // Stays in place until the next `stick` overwrites it.
                input_.stick = c.value;
                break;
            case Kind::KeyPause:
                // The player sets the button flags but does not clear them, so whoever owns the
                // input must reset them after the frame.
                input_.pausePressed = true;
                break;
            case Kind::KeyTap:
                input_.tapPressed = true;
                break;
            case Kind::KeyBack:
                input_.backPressed = true;
                break;
            case Kind::KeyLight:
                input_.lightPressed = true;
                break;
            case Kind::KeyNavigate:
                input_.navigate = c.value;
                break;
            // Not input, but the cursor still has to step over them to reach the commands behind.
            case Kind::Shot:
            case Kind::Quit:
                break;
        }
    }
}

// Searches the whole list, because feedBefore has already moved the cursor past this frame. The
// match is exact, so ask after every frame: a shot stamped 5 is not returned for 6.
std::vector<std::string> InputScriptPlayer::shotsAfter(int frame) const {
    std::vector<std::string> names;
    for (const ScriptCommand& c : script_.commands)
        if (c.frame == frame && c.kind == ScriptCommand::Kind::Shot)
            names.push_back(c.name);
    return names;
}

bool InputScriptPlayer::quitsAfter(int frame) const {
    for (const ScriptCommand& c : script_.commands)
        if (c.frame == frame && c.kind == ScriptCommand::Kind::Quit)
            return true;
    return false;
}

}  // namespace eng::sdl
