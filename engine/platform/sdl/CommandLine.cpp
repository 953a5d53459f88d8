/*
 * Turns program arguments into an options record, or into a request for help or the version, or an
 * error message. A single pass reads a flag, then whatever values it needs, and stops at the first
 * error. Rules that involve several flags are checked after the pass, or as the second of two
 * clashing flags arrives. Nothing is printed or opened here; the caller acts on the result.
 */
#include "engine/platform/sdl/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/base/PrintableText.h"

namespace eng::sdl {

namespace {

// Accepts the text only if all of it is a number within lo..hi, both included, and leaves `out`
// alone otherwise.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    long long value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by end != last. It
    // skips no blanks and takes no plus sign, so " 5" and "+5" fail too, and a number too large
    // for long long sets ec.
    if (ec != std::errc() || end != last || text.empty())
        return false;
    if (value < lo || value > hi)
        return false;
    out = value;
    return true;
}

bool parseFloat(const std::string& text, float& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof also accepts "inf" and "nan" and returns infinity on overflow; the finite check turns
    // these away, and the end check refuses trailing text such as "1.5x".
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Keeps a reference to the arguments, so the list must outlive the parser. pos_ points at the next
// unread argument and is moved on by both run() and value().
class Parser {
  public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParseResult run() {
        while (pos_ < args_.size() && result_.error.empty()) {
            const std::string flag = args_[pos_++];
            // False means stop: either an error is set, or help or the version was asked for, and
            // the remaining arguments stay unread.
            if (!handle(flag))
                break;
        }
        if (result_.error.empty())
            checkCombination();
        if (!result_.error.empty()) {
            result_.action = ParseResult::Action::Fail;
            // The message quotes what was typed; control bytes must not reach the terminal.
            result_.error = printableText(result_.error);
        }
        return result_;
    }

  private:
    // Returns false so that callers can set the message and give up in one statement.
    bool fail(std::string message) {
        result_.error = std::move(message);
        return false;
    }

    // Takes the value after `flag`; false (with an error) when there is none.
    bool value(const std::string& flag, std::string& out) {
        // An argument starting with two dashes counts as the next flag, so "--screenshot --mute"
        // reports a missing value instead of naming a file "--mute". A single dash passes, which
        // lets "--frames -5" reach the range check and get its clearer message.
        if (pos_ >= args_.size() || args_[pos_].rfind("--", 0) == 0)
            return fail(flag + " needs a value");
        out = args_[pos_++];
        return true;
    }

    bool intValue(const std::string& flag, long long lo, long long hi, long long& out) {
        std::string text;
        if (!value(flag, text))
            return false;
        // The same limits serve the check and the message, so the two cannot disagree.
        if (!parseInt(text, lo, hi, out))
            return fail(flag + ": '" + text + "' is not a whole number from " + std::to_string(lo) +
                        " to " + std::to_string(hi));
        return true;
    }

    // Handles one flag and takes its values from the list. A flag given again overwrites the
    // earlier value: "--stage 3 --stage 5" leaves 5.
    bool handle(const std::string& flag) {
        Options& o = result_.options;
        long long n = 0;
        std::string text;
        if (flag == "--help" || flag == "-h") {
            result_.action = ParseResult::Action::ShowHelp;
            return false;
        }
        if (flag == "--version") {
            result_.action = ParseResult::Action::ShowVersion;
            return false;
        }
        if (flag == "--stage") {
            if (!intValue(flag, 1, kLastStage, n))
                return false;
            o.stage = static_cast<int>(n);
        } else if (flag == "--windowed") {
            // Each of the two flags looks for the other, so the clash is found in either order,
            // while repeating the same flag is fine.
            if (o.windowMode == WindowMode::Fullscreen)
                return fail("--windowed and --fullscreen exclude each other");
            o.windowMode = WindowMode::Windowed;
        } else if (flag == "--fullscreen") {
            if (o.windowMode == WindowMode::Windowed)
                return fail("--windowed and --fullscreen exclude each other");
            o.windowMode = WindowMode::Fullscreen;
        } else if (flag == "--scale") {
            if (!value(flag, text))
                return false;
            float f = 0.0f;
            // Both sides are floats, so "0.1" parses to the same value as 0.1f and the lower limit
            // itself is accepted.
            if (!parseFloat(text, f) || f < 0.1f || f > 8.0f)
                return fail("--scale: '" + text + "' is not a number from 0.1 to 8");
            o.scale = f;
        } else if (flag == "--report-first-frame") {
            o.reportFirstFrame = true;
        } else if (flag == "--integer-scale") {
            o.integerScale = true;
        } else if (flag == "--no-vsync") {
            o.vsync = false;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--data") {
            if (!value(flag, o.dataDir))
                return false;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--frames") {
            // The upper limit fits an int, so the narrowing below loses nothing.
            if (!intValue(flag, 1, 100'000'000, n))
                return false;
            o.frames = static_cast<int>(n);
        } else if (flag == "--screenshot") {
            if (!value(flag, o.screenshotFile))
                return false;
        } else if (flag == "--screenshot-every") {
            if (!intValue(flag, 1, 100'000'000, n))
                return false;
            o.screenshotEvery = static_cast<int>(n);
            // This flag takes two values, as in "--screenshot-every 10 out". If the folder is
            // missing, this message replaces the one value() has just set, which would not say
            // which of the two was lacking.
            if (!value(flag, o.screenshotDir))
                return fail("--screenshot-every needs a frame count and a folder");
        } else if (flag == "--script") {
            if (!value(flag, o.scriptFile))
                return false;
        } else if (flag == "--shots") {
            if (!value(flag, o.shotsDir))
                return false;
        } else if (flag == "--seed") {
            // The range is exactly that of 32 unsigned bits, up to 4294967295, so the cast keeps
            // the seed unchanged.
            if (!intValue(flag, 0, 0xFFFFFFFFll, n))
                return false;
            o.seed = static_cast<std::uint32_t>(n);
        } else {
            return fail("unknown option '" + flag + "'");
        }
        return true;
    }

    // Runs once the pass is over, so the order of the two flags does not matter. The result of
    // fail() can be dropped because run() looks at the error text afterwards.
    void checkCombination() {
        const Options& o = result_.options;
        if (o.headless && o.windowMode == WindowMode::Fullscreen)
            fail("--headless and --fullscreen exclude each other");
    }

    const std::vector<std::string>& args_;
    std::size_t pos_ = 0;
    ParseResult result_;
};

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    return Parser(args).run();
}

ParseResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name; with argc at 0 or 1 the list is empty and the
    // options keep their defaults.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

// The limits here are plain text, while handle() checks its own numbers and kLastStage; a changed
// limit has to be changed in both places.
std::string helpText(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "\n"
           "Window:\n"
           "  --windowed              start in a window\n"
           "  --fullscreen            start full screen (F11 or Alt+Enter toggles)\n"
           "  --scale F               window size as a multiple of 640 x 960 (0.1 to 8)\n"
           "  --integer-scale         scale the game area by whole numbers only\n"
           "  --no-vsync              do not wait for the display's refresh\n"
           "\n"
           "Game:\n"
           "  --stage N               go straight to stage N (1 to 30)\n"
           "  --mute                  no sound\n"
           "  --data DIR              folder holding the game's resources\n"
           "  --seed N                seed of the random source\n"
           "\n"
           "Headless runs and screenshots:\n"
           "  --headless              render offscreen, no window, no sound, fixed 1/60 s step\n"
           "  --frames N              stop after N frames (headless default: 600)\n"
           "  --screenshot FILE.png   save the last frame\n"
           "  --screenshot-every K DIR  save every K-th frame into DIR\n"
           "  --script FILE           play scripted input, in fixed 1/60 s steps (headless: until\n"
           "                          its last frame)\n"
           "  --shots DIR             folder for the script's shots (default: shots)\n"
           "  --report-first-frame    print \"first frame shown\" once frame 1 is on screen\n"
           "\n"
           "  --version               print the version\n"
           "  --help                  print this text\n";
}

}  // namespace eng::sdl
