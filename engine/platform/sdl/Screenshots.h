#pragma once

// When screenshots are taken during a run, where they go, and the writer that saves them
// while the run goes on.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/resources/Image.h"

namespace eng::sdl {

// `frame` counts from 1.
inline bool isScreenshotFrame(int frame, int every) {
    return every > 0 && frame % every == 0;
}

// DIR/frame_000060.png
std::string screenshotPath(const std::string& dir, int frame);

// Writes the PNG, making the folder if needed; false (logged) on failure.
bool saveScreenshot(const Image& image, const std::string& path);

// Saves pictures in the order they are handed over. Encoding a PNG takes as long as drawing
// many frames, so a thread of its own does it while the run goes on; at most `inFlight`
// pictures wait or are being written at once, so memory stays bounded and a run that makes
// pictures faster than they are written is held back. With `inFlight` 0, or where there are
// no threads (a browser build), each picture is written before `write` returns.
class ScreenshotWriter {
  public:
    using Save = std::function<bool(const Image& image, const std::string& path)>;
    // Told whether the picture was written; on the writer's thread when there is one.
    using Written = std::function<void(bool written)>;

    static constexpr std::size_t kDefaultInFlight = 3;

    explicit ScreenshotWriter(std::size_t inFlight = kDefaultInFlight, Save save = saveScreenshot);
    // Writes every picture handed over before the thread stops.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Waits while `inFlight` pictures are already under way. The picture is only read.
    void write(std::shared_ptr<const Image> image, std::string path, Written written = {});
    // Waits until every picture handed over has been written or has failed; false if any
    // has failed so far.
    bool finish();

  private:
    struct Job {
        std::shared_ptr<const Image> image;
        std::string path;
        Written written;
    };
    void writeNow(const Job& job);
    void work();

    const std::size_t inFlight_;
    const Save save_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::size_t pending_ = 0;  // queued or being written
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace eng::sdl
