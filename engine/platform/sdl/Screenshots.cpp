/*
 * Names screenshots, saves them as PNG and runs the queue between the run and the writing thread.
 * write() takes a slot by raising pending_, work() saves the picture and gives the slot back, and
 * finish() waits for zero. The mutex guards the queue, the count and both flags, and one condition
 * variable serves all three waits.
 */
#include "engine/platform/sdl/Screenshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"

namespace eng::sdl {

std::string screenshotPath(const std::string& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

bool saveScreenshot(const Image& image, const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // A folder that already exists is not an error.
        if (ec) {
            ENG_LOG_WARN("screenshot", "cannot make %s: %s", folder.string().c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return writePng(image, path);
}

ScreenshotWriter::ScreenshotWriter(std::size_t inFlight, Save save)
    : inFlight_(kThreadsAvailable ? inFlight : 0), save_(std::move(save)) {
    if (inFlight_ > 0)
        thread_ = std::thread([this] { work(); });
}

ScreenshotWriter::~ScreenshotWriter() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ScreenshotWriter::write(std::shared_ptr<const Image> image, std::string path,
                             Written written) {
    Job job{std::move(image), std::move(path), std::move(written)};
    if (!thread_.joinable()) {
        writeNow(job);
        return;
    }
    std::unique_lock lock(mutex_);
    // With inFlight_ 3, a fourth picture waits here until one of the three is done.
    changed_.wait(lock, [this] { return pending_ < inFlight_; });
    queue_.push_back(std::move(job));
    ++pending_;
    changed_.notify_all();
}

bool ScreenshotWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_ == 0; });
    return !failed_;
}

void ScreenshotWriter::writeNow(const Job& job) {
    const bool ok = job.image && save_(*job.image, job.path);
    // Called without the mutex held, and before the slot is returned, so finish() comes back only
    // after the callbacks have run.
    if (job.written)
        job.written(ok);
    if (!ok) {
        std::lock_guard lock(mutex_);
        failed_ = true;
    }
}

void ScreenshotWriter::work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Reached with an empty queue only when stopping; pictures still queued at that point are
        // written first.
        if (queue_.empty())
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        writeNow(job);
        // The picture goes before its slot is given back, so memory stays bounded.
        job = {};
        lock.lock();
        --pending_;
        changed_.notify_all();
    }
}

}  // namespace eng::sdl
