/*
 * Runs the sound synthesiser as a separate program and compares its output with the files the
 * build made. It also checks that an unknown sound name gives a failing exit status.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DecodedSound.h"

namespace content_test {
namespace {

// A file that cannot be opened comes back as an empty vector, not as an error.
std::vector<char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound rendered again must come out byte for byte as the build made it: no clock, no
// unseeded randomness, no uninitialised state.
TEST(Synthesiser, RendersTheSameBytesEveryRun) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mw_synth_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* file : {"SE_Knife.mp3", "SE_LockerLoop.mp3", "SE_Scream.mp3"}) {
        const std::string out = (dir / file).string();
        const std::string cmd =
            std::string("\"") + MW_SOUND_SYNTH + "\" " + file + " \"" + out + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const std::vector<char> again = readAll(out);
        // Needed beside the comparison below, since two unreadable files would both be empty and
        // so compare equal.
        EXPECT_FALSE(again.empty()) << file;
        EXPECT_TRUE(again == readAll(contentPath(std::string("sounds/") + file))) << file;
    }
    std::filesystem::remove_all(dir);
}

TEST(Synthesiser, RefusesAnUnknownSound) {
    const std::string cmd =
        std::string("\"") + MW_SOUND_SYNTH + "\" SE_Nothing.mp3 /dev/null 2> /dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace content_test
