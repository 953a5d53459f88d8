/*
 * Runs the tmxdump program on maps in a temporary resource root and checks its JSON, its error
 * messages and its exit codes. A map it can read gives 0 with JSON on standard output. A map or
 * tileset it cannot read gives 1 with nothing but a message on standard error, and bad arguments
 * give 2. Both streams are kept in files inside the folder handed to runTmxdump, so they last
 * until the temporary root goes away.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/resources/ResourceTestSupport.h"

namespace {
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Each run overwrites the two files in folder, so a test may call this repeatedly with the same
// folder. The folder must already exist, because the shell opens the files before the program
// starts.
ToolRun runTmxdump(const std::string& args, const std::string& folder) {
    const std::string outFile = folder + "/stdout.txt";
    const std::string errFile = folder + "/stderr.txt";
    const std::string command =
        std::string(MW_TMXDUMP) + " " + args + " >" + outFile + " 2>" + errFile;
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A file that cannot be opened reads as an empty string.
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

bool contains(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
}
}  // namespace

TEST(Tmxdump, PrintsTheMapModelAsJson) {
    eng::test::TempResourceRoot root;
    root.installFixtures();
    const ToolRun run =
        runTmxdump("--root " + root.path().string() + " maps/sample.tmx", root.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& json = run.out;
    EXPECT_TRUE(contains(json, "\"tileWidth\": 32")) << json;
    EXPECT_TRUE(contains(json, "\"source\": \"" + root.full("data/maps/tilesets/floor.tsx")));
    // The match includes line breaks and indentation, so a change in the JSON layout fails here
    // even when the data is the same.
    EXPECT_TRUE(contains(json, "\"gids\": [\n        [1, 2, 3, 4],\n        [5, 0, 6, 1],"));
    // Flips are printed apart from the gids, at the same row and column: in the first row the
    // second cell has gid 2 and flips 4. An empty cell, gid 0, has flips 0.
    EXPECT_TRUE(contains(json, "\"flips\": [\n        [0, 4, 2, 1],\n        [0, 0, 7, 0],"));
    EXPECT_TRUE(contains(json, "\"name\": \"terrain\",\n      \"kind\": \"tiles\""));
    EXPECT_TRUE(contains(json, "\"visible\": false"));
    EXPECT_TRUE(contains(json, "\"num\": 2"));
    EXPECT_TRUE(contains(json, "\"follow\": \"true\""));
    EXPECT_TRUE(contains(json, "\"class\": \"region\""));
    EXPECT_TRUE(contains(json,
                         "\"name\": \"sensor\",\n          \"class\": \"area\",\n"
                         "          \"shape\": \"rectangle\",\n          \"x\": 32,\n"
                         "          \"y\": 48,\n          \"width\": 64,\n"
                         "          \"height\": 32"))
        << json;
    EXPECT_TRUE(contains(json, "\"note\": \"first line\\nsecond line\""));
    // Output is valid JSON where an independent parser is at hand.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        // Reads the stdout.txt that runTmxdump left in the root. Python ends with a nonzero code
        // when parsing fails.
        const std::string check = "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " +
                                  root.path().string() + "/stdout.txt";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

TEST(Tmxdump, AMapItCannotReadGivesTheLoadersMessageAndExitOne) {
    eng::test::TempResourceRoot root;
    root.write("data/iso.tmx",
               "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"64\" "
               "tileheight=\"32\"/>");
    ToolRun run = runTmxdump("--root " + root.path().string() + " iso.tmx", root.path().string());
    EXPECT_EQ(run.exitCode, 1);
    // Nothing may reach standard output on failure, or a reader would take it for a map.
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(contains(run.err, "iso.tmx: orientation \"isometric\" is not supported"))
        << run.err;

    run = runTmxdump("--root " + root.path().string() + " nothing.tmx", root.path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.err, "nothing.tmx: file not found")) << run.err;

    // The map x.tmx was never written, so exit code 2 and not 1 shows that the arguments are
    // judged before a map is opened.
    run = runTmxdump("--scale zero x.tmx", root.path().string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(contains(run.err, "usage"));
}

TEST(Tmxdump, ATilesetReachedThroughASymlinkOutOfTheRootExitsOne) {
    eng::test::TempResourceRoot root;
    // A second temporary folder, which is not below the first and so lies outside the root given
    // to the program.
    eng::test::TempResourceRoot outside;
    outside.write("sets/t.tsx",
                  "<tileset name=\"t\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"0\" "
                  "columns=\"0\"/>");
    // With this link the path ../sets/t.tsx, seen from data/, stays inside the root as text but
    // leads to the other folder on disk. A check of the path text alone would let it through.
    std::filesystem::create_directory_symlink(outside.full("sets"), root.full("sets"));
    root.write("data/m.tmx",
               "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"64\" "
               "tileheight=\"64\"><tileset firstgid=\"1\" source=\"../sets/t.tsx\"/></map>");
    const ToolRun run =
        runTmxdump("--root " + root.path().string() + " m.tmx", root.path().string());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(run.out.empty());
    // The tileset exists and can be read, so the message must speak of a refusal and not of a
    // missing file.
    EXPECT_TRUE(contains(run.err, "refused")) << run.err;
}
