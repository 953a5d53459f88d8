/*
 * Checks how file names become full paths and that content cannot reach outside the resource root.
 * A bare name goes through the search paths, while a name found in a content file is tried beside
 * that file first. FileUtils is one shared instance and the last TempResourceRoot made sets its
 * root, so the order of construction matters. A refusal differs from a plain miss by its flag and
 * log line.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/resources/FileUtils.h"

using namespace eng;

// a.txt lies in two folders and images wins; b.txt shows that data comes next, and c.txt that the
// root itself is tried too.
TEST(FileUtils, SearchPathsAreTriedInOrderThenTheRoot) {
    test::TempResourceRoot root;
    root.write("images/a.txt", "images");
    root.write("data/a.txt", "data");
    root.write("data/b.txt", "data b");
    root.write("c.txt", "root");
    auto& files = FileUtils::getInstance();
    EXPECT_EQ(files.getStringFromFile("a.txt"), "images");
    EXPECT_EQ(files.getStringFromFile("b.txt"), "data b");
    EXPECT_EQ(files.getStringFromFile("c.txt"), "root");
    EXPECT_EQ(files.fullPathForFilename("b.txt"), root.full("data/b.txt"));
    // A full path inside the root comes back as it is.
    EXPECT_EQ(files.fullPathForFilename(root.full("c.txt")), root.full("c.txt"));
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files.getDataFromFile("missing.txt").has_value());
    EXPECT_FALSE(files.isFileExist("images"));  // folders are not files
}

TEST(FileUtils, ContentPathsResolveBesideTheirFileAndNeverLeaveTheRoot) {
    test::TempResourceRoot root;
    root.write("data/maps/sets/t.tsx", "x");
    root.write("data/maps/m.tmx", "x");
    root.write("images/pic.png", "x");
    root.write("data/maps/pic.png", "beside");
    // Relative names start from data/maps, so two steps up reach the root and a third leaves it.
    const std::string container = root.full("data/maps/m.tmx");
    auto& files = FileUtils::getInstance();
    const struct {
        const char* name;
        std::string expected;
        bool refused;
    } cases[] = {
        {"sets/t.tsx", root.full("data/maps/sets/t.tsx"), false},
        {"./sets/../sets/t.tsx", root.full("data/maps/sets/t.tsx"), false},
        {"pic.png", root.full("data/maps/pic.png"), false},  // beside wins over search paths
        {"../../images/pic.png", root.full("images/pic.png"), false},
        {"other/../../../images/pic.png", root.full("images/pic.png"), false},
        {"../../../pic.png", "", true},
        {"../../../../../../etc/passwd", "", true},
        {"/etc/passwd", "", true},
        {"none.png", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        // Starts as the opposite of the expected answer, so the test fails if the call leaves the
        // flag alone.
        bool refused = !c.refused;
        // "none.png" is merely absent: the path is empty, yet nothing is refused or logged. The
        // folder "other" does not exist, but the ".." after it cancels it, leaving the same climb
        // as ../../images.
        EXPECT_EQ(files.resolveContentPath(container, c.name, &refused), c.expected);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(log.count("refused content path"), c.refused ? 1 : 0);
    }
    // A plain name not beside its file falls back to the search paths.
    root.write("images/only_here.png", "x");
    EXPECT_EQ(files.resolveContentPath(container, "only_here.png"),
              root.full("images/only_here.png"));
}

TEST(FileUtils, SymlinksInsideTheRootMayNotLeadOutOfIt) {
    test::TempResourceRoot root;
    test::TempResourceRoot outside;  // its own temporary folder, beside the root
    outside.write("secret/t.tsx", "outside");
    root.write("data/maps/m.tmx", "x");
    root.write("data/maps/real/t.tsx", "inside");
    namespace fs = std::filesystem;
    // Three links lead out: a folder, a file, and a file in a search folder. The link near stays
    // inside the root and must keep working, so links as such are allowed.
    fs::create_directory_symlink(outside.full("secret"), root.full("data/maps/away"));
    fs::create_symlink(outside.full("secret/t.tsx"), root.full("data/maps/file.tsx"));
    fs::create_symlink(outside.full("secret/t.tsx"), root.full("data/linked.txt"));
    fs::create_directory_symlink(root.full("data/maps/real"), root.full("data/maps/near"));
    // The test helper made `outside` the resource root last; the root under test comes back.
    auto& files = FileUtils::getInstance();
    files.setResourceRoot(root.path().string());
    const std::string container = root.full("data/maps/m.tmx");
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"away/t.tsx", true},
        {"file.tsx", true},
        {"near/t.tsx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        bool refused = !c.refused;
        const std::string found = files.resolveContentPath(container, c.name, &refused);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(found.empty(), c.refused) << found;
        EXPECT_EQ(log.count("refused content path"), c.refused ? 1 : 0);
    }
    // Names found through the search paths are held to the same rule.
    EXPECT_EQ(files.fullPathForFilename("linked.txt"), "");
    EXPECT_FALSE(files.getStringFromFile("linked.txt").has_value());
}

TEST(FileUtils, AContentPathIsJudgedByWhereItReallyIsNotHowItIsSpelled) {
    test::TempResourceRoot root;
    root.write("data/maps/m.tmx", "x");
    root.write("data/maps/sets/t.tsx", "x");
    namespace fs = std::filesystem;
    // The link sits beside the root and gives the same folder a second spelling.
    const fs::path link = root.path().parent_path() / (root.path().filename().string() + "_link");
    fs::create_directory_symlink(root.path(), link);
    auto& files = FileUtils::getInstance();
    const std::string real = root.full("data/maps/m.tmx");
    const std::string viaLink = (link / "data/maps/m.tmx").string();
    // One case spells the root through the link and the container directly, the other the reverse.
    // Comparing the paths as plain text would put the container outside the root in both.
    const struct {
        std::string root;
        std::string container;
        std::string escaping;
    } cases[] = {
        {link.string(), real, "../../../../etc/passwd"},
        {root.path().string(), viaLink, "../../../../etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root + " with " + c.container);
        files.setResourceRoot(c.root);
        // Starts true so that the good name has to clear it; the escaping name must then set it
        // again.
        bool refused = true;
        EXPECT_FALSE(files.resolveContentPath(c.container, "sets/t.tsx", &refused).empty());
        EXPECT_FALSE(refused);
        test::LogCapture log;
        EXPECT_EQ(files.resolveContentPath(c.container, c.escaping, &refused), "");
        EXPECT_TRUE(refused);
    }
    // This deletes the link itself, not the folder it points to. The link lies outside the root's
    // own folder, so it is removed separately.
    fs::remove(link);
}
