#pragma once

// Writes the input a run receives as an input script (InputScript.h) that --script plays back
// frame for frame: touches as `down`/`move`/`up`, the stick as `stick` whenever it changes,
// the one-frame buttons as `key`, and a closing `quit` on the last frame.

#include <cstdio>
#include <set>
#include <string>

#include "engine/events/InputQueue.h"
#include "engine/platform/VirtualInput.h"

namespace eng::sdl {

class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts the file with `header` as comment lines; false when it cannot be written.
    bool open(const std::string& path, const std::string& header);
    bool isOpen() const { return file_ != nullptr; }
    // The input frame `frame` is about to receive.
    void capture(int frame, const InputQueue& queue, const VirtualInput& input);
    // Ends the script after `lastFrame` and closes the file.
    void finish(int lastFrame);

  private:
    void line(int frame, const std::string& text);

    std::FILE* file_ = nullptr;
    Vec2 stick_;
    std::set<int> held_;
};

}  // namespace eng::sdl
