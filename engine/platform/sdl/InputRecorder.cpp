/*
 * Turns the touches, stick and buttons of each frame into script lines. Call open first, capture
 * once per frame while the queue still holds that frame's touches, and finish last; without an
 * open file, capture and finish do nothing. held_ mirrors the fingers the script has down, so the
 * lines keep the parser's rule that a finger goes down before it moves or goes up.
 */
#include "engine/platform/sdl/InputRecorder.h"

#include <sstream>

namespace eng::sdl {

namespace {

// Shortest text that reads back to the same float.
std::string number(float value) {
    // Nine significant digits bring a float back exactly, and %g drops trailing zeros: 160 is
    // written as 160.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string point(Vec2 p) {
    return number(p.x) + " " + number(p.y);
}

}  // namespace

InputRecorder::~InputRecorder() {
    if (file_)
        std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, const std::string& header) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        return false;
    std::istringstream lines(header);
    std::string text;
    while (std::getline(lines, text)) std::fprintf(file_, "# %s\n", text.c_str());
    return true;
}

void InputRecorder::line(int frame, const std::string& text) {
    std::fprintf(file_, "%d %s\n", frame, text.c_str());
}

void InputRecorder::capture(int frame, const InputQueue& queue, const VirtualInput& input) {
    if (!file_)
        return;
    for (const TouchInput& event : queue.pending()) {
        for (const RawTouch& touch : event.touches) {
            // The script knows fingers 0 to 9, one event of each kind per line.
            if (touch.id < 0 || touch.id > 9)
                continue;
            const std::string finger = std::to_string(touch.id) + " " + point(touch.position);
            const bool down = held_.count(touch.id) > 0;
            switch (event.phase) {
                case TouchPhase::Began:
                    // The parser refuses a second `down` for a held finger, so it is lifted first.
                    if (down)
                        line(frame, "up " + finger);
                    line(frame, "down " + finger);
                    held_.insert(touch.id);
                    break;
                case TouchPhase::Moved:
                    if (down)
                        line(frame, "move " + finger);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Cancelled:
                    if (down)
                        line(frame, "up " + finger);
                    held_.erase(touch.id);
                    break;
            }
        }
    }
    if (input.stick != stick_) {
        stick_ = input.stick;
        line(frame, "stick " + point(stick_));
    }
    if (input.pausePressed)
        line(frame, "key pause");
    if (input.tapPressed)
        line(frame, "key tap");
}

void InputRecorder::finish(int lastFrame) {
    if (!file_)
        return;
    // The parser refuses frame 0, so a run without frames gets no `quit`.
    if (lastFrame >= 1)
        line(lastFrame, "quit");
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace eng::sdl
