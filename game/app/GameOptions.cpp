/*
 * Sorts the command line into the game's own options and the arguments left for the platform, in
 * one pass from left to right that ends at the first error. Values are checked as they are read.
 * Rules that tie options together wait until the pass is over, because the options may come in any
 * order. Errors are returned as text, not printed, and the caller has to look at the error before
 * it uses the options.
 */
#include "game/app/GameOptions.h"

#include <charconv>

namespace game_options {

namespace {

// Accepts text only when all of it is a number in range: "12x" fails because parsing stops before
// the x, and a number too big for int fails through ec. Leading spaces and a plus sign are refused
// too. On failure `out` keeps its old value.
bool wholeNumber(const std::string& text, int lo, int hi, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo ||
        value > hi)
        return false;
    out = value;
    return true;
}

}  // namespace

Split splitGameOptions(const std::vector<std::string>& args) {
    Split split;
    GameOptions& o = split.options;
    // Takes the argument after the flag and moves `i` onto it, so that the loop's own step then
    // passes over it. An argument that starts with "--" counts as a missing value: "--attempts
    // --stage 3" reports that --attempts needs a value. A single dash is let through, so "-5" is
    // refused later by the range check.
    auto value = [&](std::size_t& i, const std::string& flag, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            split.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    auto number = [&](std::size_t& i, const std::string& flag, int lo, int hi, int& out) {
        std::string text;
        if (!value(i, flag, text))
            return false;
        if (!wholeNumber(text, lo, hi, out)) {
            split.error = flag + ": '" + text + "' is not a whole number from " +
                          std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        return true;
    };
    bool stageGiven = false;
    for (std::size_t i = 0; i < args.size() && split.error.empty(); ++i) {
        const std::string& flag = args[i];
        std::string text;
        int n = 0;
        if (flag == "--autopilot") {
            if (!value(i, flag, text))
                break;
            if (text == "safe")
                o.autopilot = Autopilot::Safe;
            else if (text == "real")
                o.autopilot = Autopilot::Real;
            else
                split.error = "--autopilot: '" + text + "' is not safe or real";
        } else if (flag == "--autopilot-game") {
            o.wholeGame = true;
        } else if (flag == "--attempts") {
            if (number(i, flag, 1, 100, n))
                o.attempts = n;
        } else if (flag == "--time-limit") {
            if (number(i, flag, 1, 3600, n))
                o.timeLimit = static_cast<float>(n);
        } else if (flag == "--state-hash") {
            if (number(i, flag, 1, 1'000'000, n))
                o.stateHashEvery = n;
        } else if (flag == "--record") {
            // The result can be ignored: a missing value has set split.error, which ends the loop.
            value(i, flag, o.recordFile);
        } else if (flag == "--harmless") {
            o.harmless = true;
        } else {
            // Whatever is unknown here goes on in its old order, --stage included. Its number is
            // not read with it: in "--stage 3" the 3 arrives on the next turn and lands in `rest`
            // as well.
            if (flag == "--stage")
                stageGiven = true;
            split.rest.push_back(flag);
        }
    }
    if (split.error.empty() && o.autopilot != Autopilot::Off && !stageGiven)
        split.error = "--autopilot needs --stage N";
    if (split.error.empty() && o.wholeGame && (o.autopilot != Autopilot::Off || stageGiven))
        split.error = "--autopilot-game plays every stage: it takes no --autopilot or --stage";
    // Comes after the checks and only ever switches the flag on, so --harmless given with a real
    // autopilot stays in force.
    if (o.autopilot == Autopilot::Safe || o.wholeGame)
        o.harmless = true;
    return split;
}

std::string helpText() {
    return "Autopilot, replays and checks:\n"
           "  --autopilot safe|real   play --stage N by itself through the stick and taps and\n"
           "                          print one JSON line per attempt; safe: nothing can harm\n"
           "                          the player\n"
           "  --autopilot-game        play a fresh game by itself, safe, from the title through\n"
           "                          every stage to the ending; exit 1 when it falls short\n"
           "  --attempts N            autopilot attempts (default 1)\n"
           "  --time-limit S          game seconds per attempt before it gives up (default 300)\n"
           "  --state-hash N          print a hash of the world every N frames\n"
           "  --record FILE           write the run's input as an input script for --script\n"
           "  --harmless              nothing can harm the player (replays of safe runs)\n";
}

}  // namespace game_options
