// Maps a careless or hostile author could write: numbers that are not numbers or are far out
// of range, thunder that never rests, and sizes far beyond any stage. Each is refused with a
// message naming what is wrong, or tamed with a log line; none hangs or crashes the game.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/base/Log.h"

namespace {

// Small maps written into the content's data folder (beside the stages' tileset) for the
// length of one test.
class HostileMaps : public ::testing::Test {
  protected:
    // The process id in the folder name keeps two test processes that run at once from overwriting
    // each other's maps.
    HostileMaps()
        : folder_(std::filesystem::path(MW_CONTENT_ROOT) / "data" /
                  ("hostile_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        // The lambda keeps a pointer to this fixture, so it must not stay installed after the
        // fixture is gone; the destructor swaps it out. Tag and text are joined as "tag: line", so
        // logged() can find words from either part.
        old_ = eng::setLogSink([this](eng::LogLevel, std::string_view tag, std::string_view line) {
            log_.push_back(std::string(tag) + ": " + std::string(line));
        });
    }
    ~HostileMaps() override {
        // The former sink goes back before the members are destroyed, since a log line arriving
        // later would be pushed into a dead log_.
        eng::setLogSink(std::move(old_));
        std::error_code ec;
        // The overload with an error code reports a failure in ec instead of throwing, and a throw
        // out of a destructor would end the whole test program.
        std::filesystem::remove_all(folder_, ec);
    }
    // A 5 x 4 map with walls round a floor; `layers` and `groups` are added as they are.
    std::string write(const std::string& name, const std::string& layers, const std::string& groups,
                      int width = 5, int height = 4) {
        // Cells run row by row with a comma before each one but the first. Edge cells get gid 4
        // and inner ones gid 1, so the second row of a 5 x 4 map reads 4,1,1,1,4.
        std::string csv;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                csv += std::string(row || column ? "," : "") +
                       (row == 0 || column == 0 || row == height - 1 || column == width - 1 ? "4"
                                                                                            : "1");
        // One size text serves both the map and its floor layer, so the two cannot disagree and
        // the tested fault stays the one in the map.
        const std::string size =
            "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
        const std::string path = (folder_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a caller loads the path. Opening also empties an older file, which lets a
        // loop reuse one name.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<map version=\"1.8\" orientation=\"orthogonal\" "
                               "renderorder=\"right-down\" "
                            << size
                            << " tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n"
                               " <tileset firstgid=\"1\" source=\"../midnight_ward.tsx\"/>\n"
                               " <layer id=\"1\" name=\"floor\" "
                            << size << "><data encoding=\"csv\">" << csv << "</data></layer>\n"
                            << layers << groups
                            << " <objectgroup name=\"player\"><object id=\"1\" name=\"start\" "
                               "x=\"64\" y=\"64\" width=\"64\" height=\"64\"/></objectgroup>\n"
                               "</map>\n";
        return path;
    }
    // The part must lie within a single log line; text spread over two lines is not found.
    bool logged(const std::string& part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Shown with a failed check, so the reader sees what the loader did say.
    std::string logText() const {
        std::string all;
        for (const auto& line : log_) all += line + "\n";
        return all;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    world_test::ContentEnvironment env_;
    std::filesystem::path folder_;
    std::vector<std::string> log_;
    eng::LogSink old_;
};

// Both values are pasted in as text, so odd ones such as "1e999" reach the loader just as an
// author would have typed them. The twenty zeros are empty cells for 5 x 4 tiles, so the layer
// fits only the default size of write().
std::string thunderLayer(const std::string& duration, const std::string& delay) {
    return " <layer id=\"3\" name=\"thunder\" width=\"5\" height=\"4\"><properties>"
           "<property name=\"enable\" value=\"true\"/>"
           "<property name=\"duration\" value=\"" +
           duration + "\"/><property name=\"delay\" value=\"" + delay +
           "\"/></properties><data encoding=\"csv\">0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
           "</data></layer>\n";
}

TEST_F(HostileMaps, NumbersThatAreNotFiniteOrFarOutOfRangeRefuseTheStageNamingTheObject) {
    // Each row spoils one number in a different place: object position, object size, group
    // property with and without a type, object property, layer property. The expected names carry
    // their quotation marks, so "1" matches the quoted object name and not a digit elsewhere in
    // the line.
    const struct {
        const char* what;
        std::string layers;
        std::string groups;
        const char* named;  // part of the message
    } cases[] = {
        {"a start at x NaN", "",
         " <objectgroup name=\"mob\"><object id=\"5\" name=\"start\" x=\"nan\" y=\"64\"/>"
         "</objectgroup>\n",
         "\"start\""},
        {"a path point at infinite y", "",
         " <objectgroup name=\"mob\"><object id=\"5\" name=\"1\" x=\"64\" y=\"inf\"/>"
         "</objectgroup>\n",
         "\"1\""},
        {"a sensor 3e38 wide", "",
         " <objectgroup name=\"cut_in\"><object id=\"5\" name=\"sensor\" x=\"64\" y=\"64\" "
         "width=\"3e38\" height=\"64\"/></objectgroup>\n",
         "\"sensor\""},
        {"a speed of NaN in text", "",
         " <objectgroup name=\"enemy\"><properties><property name=\"veloc\" value=\"nan\"/>"
         "</properties><object id=\"5\" name=\"start\" x=\"64\" y=\"64\"/></objectgroup>\n",
         "\"veloc\""},
        {"a typed force of 3e38", "",
         " <objectgroup name=\"bed\"><properties><property name=\"force\" type=\"float\" "
         "value=\"3e38\"/></properties><object id=\"5\" name=\"1\" x=\"64\" y=\"64\"/>"
         "</objectgroup>\n",
         "\"force\""},
        {"an object property of -infinity", "",
         " <objectgroup name=\"thunder\"><object id=\"5\" name=\"sensor\" x=\"64\" y=\"64\" "
         "width=\"64\" height=\"64\"><properties><property name=\"custom\" value=\"-inf\"/>"
         "</properties></object></objectgroup>\n",
         "\"custom\""},
        {"a thunder delay of infinity", thunderLayer("0.5", "1e999"), "", "\"delay\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, lines from the case before could satisfy the checks of this one.
        log_.clear();
        const std::string path = write("bad.tmx", c.layers, c.groups);
        EXPECT_EQ(GameWorldNode::createWithMapFile(1, path), nullptr);
        EXPECT_TRUE(logged(c.named)) << logText();
        EXPECT_TRUE(logged("bad.tmx")) << logText();
    }
    // The same map with ordinary numbers is a stage.
    const std::string fine = write("fine.tmx", thunderLayer("0.5", "3"),
                                   " <objectgroup name=\"mob\"><properties><property "
                                   "name=\"veloc\" value=\"80\"/></properties><object id=\"5\" "
                                   "name=\"start\" x=\"64\" y=\"64\"/></objectgroup>\n");
    // This shows that the refusals above come from the numbers and not from the map text that
    // write() puts round them.
    EXPECT_NE(GameWorldNode::createWithMapFile(1, fine), nullptr) << logText();
}

TEST_F(HostileMaps, ThunderTimesOutsideTheirRangeAreClampedWithALogLineAndTheGameRuns) {
    // One value in each row is out of range and the other is ordinary, so the row also shows that
    // the ordinary one passes through unchanged: a delay of -3 is raised to the minimum while the
    // flash stays at 0.5.
    const struct {
        const char* what;
        const char* duration;
        const char* delay;
        float expectedDuration;
        float expectedDelay;
    } cases[] = {
        {"a delay of next to nothing", "0.5", "1e-30", 0.5f, GameWorldNode::kThunderMinDelay},
        {"a negative delay", "0.5", "-3", 0.5f, GameWorldNode::kThunderMinDelay},
        {"a delay of a day", "0.5", "86400", 0.5f, GameWorldNode::kThunderMaxDelay},
        {"a negative flash", "-1", "15", 0.0f, 15.0f},
        {"a flash of an hour", "3600", "15", GameWorldNode::kThunderMaxDuration, 15.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        const std::string path = write("thunder.tmx", thunderLayer(c.duration, c.delay), "");
        GameWorldNode* world = GameWorldNode::createWithMapFile(1, path);
        // A fatal check, because the world is used through the pointer from here on.
        ASSERT_NE(world, nullptr) << logText();
        EXPECT_FLOAT_EQ(world->getThunderDuration(), c.expectedDuration);
        EXPECT_FLOAT_EQ(world->getThunderDelay(), c.expectedDelay);
        EXPECT_TRUE(logged("thunder")) << logText();
        // The clamped delay has to work in a running scene too, so the world is stepped through
        // frames and not just asked for its settings.
        world_test::runWorldInScene(env_.harness(), world);
        world->startWorld(nullptr);
        env_.harness().advanceFrames(120);  // returns: no frame runs for ever
    }
}

TEST_F(HostileMaps, AMapFarLargerThanAnyStageIsRefusedBeforeItsCellsBecomeSprites) {
    // A "room" layer over every cell of 1024 x 1024: a million dark cells.
    const int side = 1024;
    std::string room;
    // ",41" takes three characters for each cell and the first cell needs one less, so 1024 x 1024
    // x 3 = 3,145,728 bytes hold the whole text without growing the string on the way.
    room.reserve(static_cast<std::size_t>(side) * side * 3);
    for (int i = 0; i < side * side; ++i) room += i ? ",41" : "41";
    const std::string size =
        "width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"";
    // Passing the side to write() gives the map and its floor the same size as the room layer, so
    // the three agree and only the size can be at fault.
    const std::string path = write("huge.tmx",
                                   " <layer id=\"2\" name=\"room\" " + size +
                                       "><data encoding=\"csv\">" + room + "</data></layer>\n",
                                   "", side, side);
    EXPECT_EQ(GameWorldNode::createWithMapFile(1, path), nullptr);
    // A null world alone could have another cause, so the log must name the size as the reason.
    EXPECT_TRUE(logged("larger than any stage")) << logText();
}

}  // namespace
