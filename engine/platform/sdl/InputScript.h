#pragma once

// Scripted input for repeatable runs (the headless demo, smoke tests): a plain-text file with
// one command per line, stamped with the frame (fixed 1/60 s step, counting from 1 as the
// screenshot names do) before which it acts.
//
//   # comment
//   120 tap 160 240        finger 0 down and up at design point (160, 240), y up
//   130 down 1 160 240     finger 1 down; then `move 1 X Y`, `up 1 X Y`
//   200 stick 0.0 1.0      keyboard/controller stick, held until the next `stick`
//   300 key pause          one-frame button: pause, tap, back, light or a menu step
//                          (left, right, up, down)
//   500 shot NAME          after frame 500 is drawn, save SHOTS/NAME.png
//   900 quit               end the run after frame 900
//   +30 tap 160 240        30 frames after the previous command
//
// Frames never go back; a finger goes down before it moves or goes up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/InputQueue.h"
#include "engine/platform/VirtualInput.h"

namespace eng::sdl {

struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Stick,
        KeyPause,
        KeyTap,
        KeyBack,
        KeyLight,
        KeyNavigate,
        Shot,
        Quit
    };

    int frame = 1;
    int line = 0;  // in the file, from 1
    Kind kind = Kind::Tap;
    int finger = 0;
    Vec2 value;        // touch position in design points, or stick deflection
    std::string name;  // of a shot
};

struct InputScript {
    std::vector<ScriptCommand> commands;  // in file order, frames never decreasing

    // The frame of the last command; 0 for an empty script.
    int lastFrame() const { return commands.empty() ? 0 : commands.back().frame; }
};

struct InputScriptParse {
    std::optional<InputScript> script;
    std::string error;  // "SOURCE:LINE: what is wrong" when script is empty
};

InputScriptParse parseInputScript(std::string_view text, const std::string& sourceName);
InputScriptParse loadInputScript(const std::string& path);

// DIR/NAME.png, where `shot NAME` goes.
std::string scriptShotPath(const std::string& dir, const std::string& name);

// The exit code of a run whose script cannot be read.
inline constexpr int kScriptErrorExitCode = 2;

// Plays a script into the engine's inputs frame by frame.
class InputScriptPlayer {
  public:
    InputScriptPlayer(InputScript script, InputQueue& queue, VirtualInput& input);

    // Delivers the input commands stamped `frame`; call just before that frame runs.
    void feedBefore(int frame);
    // The shot names stamped `frame`; call once it has been drawn.
    std::vector<std::string> shotsAfter(int frame) const;
    // True when a `quit` is stamped `frame`.
    bool quitsAfter(int frame) const;
    int lastFrame() const { return script_.lastFrame(); }

  private:
    InputScript script_;
    InputQueue& queue_;
    VirtualInput& input_;
    std::size_t next_ = 0;
};

}  // namespace eng::sdl
