/*
 * Checks that readFileText returns a file's exact bytes with their count, or nothing when the path
 * cannot be read or the file is over a given limit. The fixture gives each test its own folder
 * under the system's temporary directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/resources/TmxReadDetail.h"

using eng::tmxdetail::readFileText;

namespace {
class TmxFileText : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("tmx_file_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload reports failure without throwing, so a folder that cannot be
        // removed does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path dir_;
};
}  // namespace

TEST_F(TmxFileText, GivesEveryByteOfAFile) {
    std::string big;
    // A period of 251 does not line up with power-of-two buffers, so a lost or repeated piece
    // shows.
    for (int i = 0; i < 10000; ++i) big += static_cast<char>(i % 251);  // NULs included
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"one byte", "<"}, {"bigger than a read piece", big}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = readFileText(write("file.tmx", c.bytes));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(std::string(text->bytes.get(), text->size), c.bytes);
    }
}

TEST_F(TmxFileText, AMissingFileOrAFolderGivesNothing) {
    EXPECT_FALSE(readFileText((dir_ / "missing.tmx").string()).has_value());
    EXPECT_FALSE(readFileText("").has_value());
    std::filesystem::create_directories(dir_ / "folder.tmx");
    EXPECT_FALSE(readFileText((dir_ / "folder.tmx").string()).has_value());
}

TEST_F(TmxFileText, AFileOverTheLimitIsRefusedAsTooLarge) {
    const std::string path = write("file.tmx", std::string(100, 'x'));
    bool tooLarge = false;
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99.
    EXPECT_TRUE(readFileText(path, 100, &tooLarge).has_value());
    EXPECT_FALSE(tooLarge);
    EXPECT_FALSE(readFileText(path, 99, &tooLarge).has_value());
    EXPECT_TRUE(tooLarge);
    // The flag is still true from the call before, so a missing file has to reset it.
    EXPECT_FALSE(readFileText((dir_ / "missing.tmx").string(), 99, &tooLarge).has_value());
    EXPECT_FALSE(tooLarge);
}
