/*
 * Checks that ScreenshotWriter saves pictures in order, reports failures, limits how many are
 * under way and loses none when destroyed. Most tests replace the real save with a function that
 * records its calls, and a Gate can hold that function so a test decides when saving proceeds.
 * Each picture is recognised by its red value. Since saves may run on the writer's thread, shared
 * records are locked or atomic, and results are compared after finish or after the writer is gone.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl/Screenshots.h"
#include "engine/resources/Image.h"

using namespace eng;
using namespace eng::sdl;

namespace {

// Builds a 2 x 2 picture of 16 bytes, four per pixel, all 255 at first. Only bytes 0, 4, 8 and 12
// are then replaced, so green, blue and alpha stay full.
std::shared_ptr<const Image> solid(std::uint8_t red) {
    Image image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(16, 255);
    for (int i = 0; i < 4; ++i) image.rgba[i * 4] = red;
    return std::make_shared<const Image>(std::move(image));
}

// Records what was saved, in order; paths starting with "bad" fail.
struct SaveLog {
    std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<std::uint8_t> reds;
    // The returned function points back at this log, so the log must outlive every writer using
    // it. Failed paths are recorded too, and the prefix test matches only at the very start of the
    // path.
    ScreenshotWriter::Save save() {
        return [this](const Image& image, const std::string& path) {
            std::lock_guard lock(mutex);
            paths.push_back(path);
            reds.push_back(image.rgba[0]);
            return path.rfind("bad", 0) != 0;
        };
    }
};

// Holds every save until opened.
class Gate {
  public:
    // Announces its arrival before waiting, so waitForWaiter can tell that a save has begun. Once
    // open, the gate stays open and later calls pass straight through.
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        // Both kinds of waiter share one condition variable, so all are woken; waking just one
        // could pick a thread whose condition is still false.
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitForWaiter() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ > 0; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

}  // namespace

class ScreenshotWriterModes : public ::testing::TestWithParam<std::size_t> {};

// 0: written before `write` returns; otherwise on the writer's thread.
INSTANTIATE_TEST_SUITE_P(InFlight, ScreenshotWriterModes, ::testing::Values(0u, 1u, 3u));

TEST_P(ScreenshotWriterModes, WritesInOrderAndReportsEachFailure) {
    SaveLog log;
    std::vector<std::string> told;
    std::mutex toldMutex;
    {
        ScreenshotWriter writer(GetParam(), log.save());
        const std::vector<std::string> paths = {"a", "bad1", "b", "c", "bad2", "d"};
        // The callback takes its own copy of the path, because it may run on another thread after
        // the loop has moved on and i no longer exists.
        for (std::size_t i = 0; i < paths.size(); ++i)
            writer.write(solid(static_cast<std::uint8_t>(i)), paths[i],
                         [&, path = paths[i]](bool written) {
                             std::lock_guard lock(toldMutex);
                             told.push_back(path + (written ? "+" : "-"));
                         });
        // Also acts as the barrier for the checks below, which read the log and the callback
        // results without locking.
        EXPECT_FALSE(writer.finish());
        EXPECT_EQ(log.paths, paths);
        EXPECT_EQ(log.reds, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(told, (std::vector<std::string>{"a+", "bad1-", "b+", "c+", "bad2-", "d+"}));
        // A failure stays reported after later pictures succeed.
        writer.write(solid(9), "e");
        EXPECT_FALSE(writer.finish());
    }
    EXPECT_EQ(log.paths.back(), "e");
}

TEST_P(ScreenshotWriterModes, AllWrittenFinishesTrue) {
    SaveLog log;
    ScreenshotWriter writer(GetParam(), log.save());
    // With nothing handed over there is no failure to report, and the writer must still accept
    // pictures after finishing.
    EXPECT_TRUE(writer.finish());
    writer.write(solid(1), "a");
    writer.write(solid(2), "b");
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(log.paths, (std::vector<std::string>{"a", "b"}));
}

TEST(ScreenshotWriter, GoingAwayWritesEveryPictureHandedOver) {
    SaveLog log;
    Gate gate;
    {
        // A limit of three lets all three pictures be handed over while the gate is still shut.
        ScreenshotWriter writer(3, [&](const Image& image, const std::string& path) {
            gate.pass();
            return log.save()(image, path);
        });
        writer.write(solid(1), "a");
        writer.write(solid(2), "b");
        writer.write(solid(3), "c");
        gate.waitForWaiter();
        // Has to happen before the scope ends: the destructor waits for the pictures to be saved,
        // and a shut gate would hold it forever.
        gate.open();
    }
    EXPECT_EQ(log.paths, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ScreenshotWriter, HoldsTheRunBackOnceInFlightPicturesAreUnderWay) {
    constexpr std::size_t kInFlight = 2;
    constexpr int kPictures = 6;
    Gate gate;
    std::atomic<int> saved{0};
    std::atomic<int> handedOver{0};
    std::atomic<bool> overrun{false};
    ScreenshotWriter writer(kInFlight, [&](const Image&, const std::string&) {
        gate.pass();
        ++saved;
        return true;
    });
    // Handing over needs its own thread. With the gate shut the third write blocks, and this
    // thread must stay free to open it.
    std::thread run([&] {
        for (int i = 1; i <= kPictures; ++i) {
            // A picture is counted as saved just before its save returns, so the difference can
            // fall short of the number under way but never exceed it. A value above two is
            // therefore a real overrun.
            writer.write(solid(1), "p" + std::to_string(i));
            // Returning means at most kInFlight pictures are under way, this one included.
            if (i - saved.load() > static_cast<int>(kInFlight))
                overrun = true;
            handedOver = i;
        }
    });
    // The first picture is held in the save; the run can hand over only one more.
    gate.waitForWaiter();
    while (handedOver.load() < static_cast<int>(kInFlight)) std::this_thread::yield();
    EXPECT_EQ(saved.load(), 0);
    gate.open();
    run.join();
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(saved.load(), kPictures);
    EXPECT_FALSE(overrun.load());
}

// The first path needs a folder that does not exist yet, and the second treats a regular file as a
// folder and so cannot be written. The failure must not cost the other picture, whose bytes are
// expected back unchanged.
TEST(ScreenshotWriter, RealFilesMatchTheirPicturesAndAFolderInTheWayFails) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("mw_screenshot_writer_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "file") << "x"; }
    ScreenshotWriter writer;
    const auto image = solid(77);
    writer.write(image, (dir / "shots" / "one.png").string());
    writer.write(image, (dir / "file" / "two.png").string());
    EXPECT_FALSE(writer.finish());
    const auto back = decodeImageFile((dir / "shots" / "one.png").string());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->rgba, image->rgba);
    EXPECT_FALSE(std::filesystem::exists(dir / "file" / "two.png"));
    std::filesystem::remove_all(dir);
}
