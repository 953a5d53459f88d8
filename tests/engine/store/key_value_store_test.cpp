/*
 * Checks a store of typed values through real files: what a flush writes must be what a fresh
 * openFile reads back, and damage, an unreadable path or a kill during a write must not destroy
 * what was there. A test that uses files makes its TempFolder first, so the folder outlives the
 * stores working in it. Where log output matters, LogLines is put in place before the calls that
 * log, and its lines are then counted. The StoreFormat tests call encodeStore and decodeStore
 * directly, with no file between. The shared-store test also changes the environment and the
 * global instance; it restores the first and leaves an in-memory store as the second.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFormat.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Gives one test a folder of its own and deletes it with its contents at the end of the scope,
// also when a failed ASSERT returns from the test early.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp overwrites the X characters in place with a unique suffix, so the pattern has to
        // be a writable string.
        std::string pattern = (fs::temp_directory_path() / "mw_store_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error_code a failed delete does not throw; an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Collects log messages while it lives: the constructor swaps in its own sink and keeps the one
// setLogSink returns, and the destructor puts that one back. The sink captures this, so the object
// must stay at the address where it was built.
struct LogLines {
    LogLines() {
        old = setLogSink([this](LogLevel, std::string_view, std::string_view message) {
            lines.emplace_back(message);
        });
    }
    ~LogLines() { setLogSink(std::move(old)); }
    std::vector<std::string> lines;
    LogSink old;
};

// Reads the raw bytes. A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds a text that belongs to one number: 4000 to 4096 copies of a letter, then the number's
// digits. For n = 27 that is 4027 times 'b' followed by "27". A payload paired with the number of
// another write therefore never compares equal.
std::string payloadFor(int n) {
    return std::string(static_cast<std::size_t>(4000 + n % 97), static_cast<char>('a' + n % 26)) +
           std::to_string(n);
}
}  // namespace

TEST(KeyValueStore, TypedValuesSurviveAFlushAndReopen) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    {
        auto store = KeyValueStore::openFile(path);
        EXPECT_TRUE(store->getBoolForKey("sound", true));
        EXPECT_EQ(store->getIntegerForKey("count", 7), 7);
        EXPECT_EQ(store->getStringForKey("name", "none"), "none");
        store->setBoolForKey("sound", false);
        // The lowest int, written as a subtraction because 2147483648 does not fit an int.
        store->setIntegerForKey("count", -2147483647 - 1);
        // Neither 0.1 nor a third is exact in binary, and the comparisons after the reopen are
        // exact, so the file must carry enough digits to restore the same bits.
        store->setFloatForKey("volume", 0.1f);
        store->setDoubleForKey("ratio", 1.0 / 3.0);
        // Written raw, the space in the key and the newline in the value would break up an entry
        // in a line-based file. The percent sign, the quotes and the two-byte UTF-8 character must
        // come back unchanged too.
        store->setStringForKey("name key", "two\nlines 100% \"quoted\" \xC3\xA9");
        store->setStringForKey("", "empty key");
        store->setStringForKey("blank", "");
        EXPECT_FALSE(fs::exists(path));  // nothing written before the flush
        ASSERT_TRUE(store->flush());
    }
    auto store = KeyValueStore::openFile(path);
    EXPECT_FALSE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getIntegerForKey("count"), -2147483647 - 1);
    EXPECT_EQ(store->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("name key"), "two\nlines 100% \"quoted\" \xC3\xA9");
    EXPECT_EQ(store->getStringForKey(""), "empty key");
    // A stored empty string counts as present, so the default given on the next line must not take
    // its place.
    EXPECT_TRUE(store->hasKey("blank"));
    EXPECT_EQ(store->getStringForKey("blank", "default"), "");
    store->deleteValueForKey("count");
    ASSERT_TRUE(store->flush());
    // A new store is opened because the old one would lack the key even if the deletion had stayed
    // in memory.
    EXPECT_FALSE(KeyValueStore::openFile(path)->hasKey("count"));
}

TEST(KeyValueStore, ADamagedFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    auto good = KeyValueStore::openFile(path);
    good->setIntegerForKey("level", 12);
    good->setStringForKey("name", "ward");
    ASSERT_TRUE(good->flush());
    const std::string valid = readAll(path);

    // Turns the first "12" into "92". The length stays the same and a digit is still a digit, so
    // the change does not show in the shape of the text.
    std::string flipped = valid;
    flipped[flipped.find("12")] = '9';
    // The second case stops just before the string entry, so no entry is cut in half, yet it must
    // be refused. A file of no bytes counts as damaged as well, unlike a missing file, which is
    // simply a new store.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"truncated", valid.substr(0, valid.size() - 5)},
        {"cut at an entry", valid.substr(0, valid.find("s name"))},
        {"edited value", flipped},
        {"garbage", "\x01\x02garbage"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        // Frees the plain ".damaged" name for this round; with the previous round's file still
        // there, the new one would get a numbered name.
        fs::remove(path + ".damaged");
        LogLines log;
        auto store = KeyValueStore::openFile(path);
        EXPECT_EQ(store->getIntegerForKey("level", -1), -1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("damaged"), std::string::npos);
        EXPECT_EQ(readAll(path + ".damaged"), c.content);
        // The damaged file is moved, not copied, so the path stays empty until the flush below.
        EXPECT_FALSE(fs::exists(path));
        store->setIntegerForKey("level", 3);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(KeyValueStore::openFile(path)->getIntegerForKey("level"), 3);
    }
}

TEST(KeyValueStore, AFileThatCannotBeOpenedIsNeverReplacedByDefaults) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    // A link to itself fails to open even for root, as an unreadable file does for a player.
    fs::create_symlink("store.txt", path);
    LogLines log;
    auto store = KeyValueStore::openFile(path);
    EXPECT_EQ(store->getIntegerForKey("level", -1), -1);
    ASSERT_EQ(log.lines.size(), 1u);
    store->setIntegerForKey("level", 3);
    // The flush must report failure, since writing would replace something whose contents could
    // not be read.
    EXPECT_FALSE(store->flush());
    // is_symlink looks at the link itself; a check that follows links would fail on the loop.
    EXPECT_TRUE(fs::is_symlink(path));
}

// A child process writes without pause and is killed at a varying moment, 25 times over the same
// file. Each flush stores a number and its matching payload, so a half-written file shows up as a
// log line or as a pair that does not match.
TEST(KeyValueStore, AKillDuringWritesLeavesTheOldOrTheNewValue) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    std::mt19937 rng(12345);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        // If fork failed, child would be -1, and kill with -1 signals every process it is allowed
        // to reach. ASSERT leaves the test before that.
        ASSERT_GE(child, 0);
        // The child never leaves its loop, so it cannot run on into the parent's checks. It
        // continues from the stored number, which makes the numbers rise across rounds.
        if (child == 0) {
            auto store = KeyValueStore::openFile(path);
            int n = store->getIntegerForKey("n", 0);
            for (;;) {
                ++n;
                store->setIntegerForKey("n", n);
                store->setStringForKey("payload", payloadFor(n));
                store->flush();
            }
        }
        // Waits 500 to 20499 microseconds. The fixed seed gives the same series of delays in each
        // run.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is opened, and leaves no
        // zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        LogLines log;
        auto store = KeyValueStore::openFile(path);
        // The streamed front() is evaluated only if the check fails, when there is at least one
        // line.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        if (!store->hasKey("n"))
            continue;  // killed before the first write completed
        const int n = store->getIntegerForKey("n");
        EXPECT_EQ(store->getStringForKey("payload"), payloadFor(n));
        // Equal is allowed: a child killed before its first flush finished leaves the previous
        // round's number.
        EXPECT_GE(n, lastSeen);
        lastSeen = n;
    }
    // Without this the test would also pass if no round got a write through, as the checks above
    // would all be skipped.
    EXPECT_GT(lastSeen, 0);
}

TEST(KeyValueStore, AnInMemoryStoreWritesNothing) {
    auto store = KeyValueStore::inMemory();
    store->setIntegerForKey("a", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("a"), 1);
    EXPECT_TRUE(store->getPath().empty());
}

TEST(KeyValueStore, TheSharedStoreLivesInTheXdgDataFolder) {
    TempFolder dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Later on, old is only compared
    // with null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.file("").c_str(), 1);
    // Dropping the instance makes the next getInstance build a store anew, here from the changed
    // variable and further down from the flushed file.
    KeyValueStore::setInstance(nullptr);
    KeyValueStore& store = KeyValueStore::getInstance();
    // rfind with start 0 can match at the beginning only, so this is a prefix test.
    EXPECT_EQ(store.getPath().rfind(dir.file(""), 0), 0u) << store.getPath();
    EXPECT_NE(store.getPath().find(KeyValueStore::kFileName), std::string::npos);
    store.setStringForKey("k", "v");
    ASSERT_TRUE(store.flush());
    KeyValueStore::setInstance(nullptr);
    EXPECT_EQ(KeyValueStore::getInstance().getStringForKey("k"), "v");
    // Later tests in this process must not get a shared store that points into the folder about to
    // be deleted.
    KeyValueStore::setInstance(KeyValueStore::inMemory());
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(StoreFormat, EncodingIsStableAndDecodesBack) {
    ValueMap values{{"b", Value(true)}, {"a", Value(2)}, {"s", Value("x y")}};
    const std::string text = encodeStore(values);
    // A map rebuilt from the same entries must encode to the same bytes.
    EXPECT_EQ(text, encodeStore(ValueMap(values.begin(), values.end())));
    auto back = decodeStore(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, values);
    std::string error;
    // Even one more entry after a complete text makes it invalid.
    EXPECT_FALSE(decodeStore(text + "i extra 1\n", &error));
}

// On Linux a folder can be opened for reading and fails at the read, whereas a link to itself
// already fails at the open. Both must end the same way: defaults, one log line and no write.
TEST(KeyValueStore, AStorePathThatCannotBeReadIsTreatedAsUnreadable) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    fs::create_directory(path);  // a folder where the file should be
    LogLines log;
    // Declared outside the macro, which wraps its statement in a block of its own.
    std::unique_ptr<KeyValueStore> store;
    ASSERT_NO_THROW(store = KeyValueStore::openFile(path));
    EXPECT_EQ(store->getIntegerForKey("level", -1), -1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot read"), std::string::npos) << log.lines[0];
    store->setIntegerForKey("level", 3);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(fs::is_directory(path));
}

TEST(KeyValueStore, AValueOfTheWrongTypeGivesTheDefaultWithALogLine) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    // A valid file whose values do not have the types the game reads them as.
    const ValueMap values{{"count", Value(3e38f)}, {"sound", Value("loud")}, {"volume", Value(7)},
                          {"name", Value(2.5)},    {"ratio", Value(0.25f)},  {"level", Value(12)}};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openFile reads it.
    std::ofstream(path, std::ios::binary) << encodeStore(values);
    auto store = KeyValueStore::openFile(path);
    // Capturing starts after the open, so the count covers the typed reads alone. An int is not
    // converted for a float read, and 3e38 is far outside the range of int.
    LogLines log;
    EXPECT_EQ(store->getIntegerForKey("count", 5), 5);
    EXPECT_TRUE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->getStringForKey("name", "none"), "none");
    EXPECT_EQ(log.lines.size(), 4u);
    for (const char* key : {"count", "sound", "volume", "name"}) {
        bool named = false;
        for (const auto& line : log.lines) named = named || line.find(key) != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    // Floats and doubles are both numbers with a point; the right type reads as stored.
    EXPECT_EQ(store->getDoubleForKey("ratio"), 0.25);
    EXPECT_EQ(store->getIntegerForKey("level"), 12);
    // Asking again does not fill the log.
    store->getIntegerForKey("count", 5);
    EXPECT_EQ(log.lines.size(), 4u);
}

// Each round overwrites the good file of the round before with new damage. The suffixes run
// ".damaged", ".damaged.1", ".damaged.2", so an earlier copy is not lost to a later one.
TEST(KeyValueStore, EveryDamagedFileIsKeptUnderItsOwnNumber) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    const char* damages[] = {"first damage", "second damage", "third damage"};
    for (const char* damage : damages) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damage;
        LogLines log;
        auto store = KeyValueStore::openFile(path);
        store->setIntegerForKey("level", 1);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_EQ(readAll(path + ".damaged"), "first damage");
    EXPECT_EQ(readAll(path + ".damaged.1"), "second damage");
    EXPECT_EQ(readAll(path + ".damaged.2"), "third damage");
}

TEST(KeyValueStore, ARewrittenFileKeepsItsPermissions) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    auto store = KeyValueStore::openFile(path);
    store->setIntegerForKey("level", 1);
    ASSERT_TRUE(store->flush());
    // Takes away the owner's write permission. The rewrite below must still succeed, as the last
    // check shows by reading 2, and must not fall back to default permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    store->setIntegerForKey("level", 2);
    store->flush();
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(KeyValueStore::openFile(path)->getIntegerForKey("level"), 2);
}

TEST(StoreFormat, NotANumberAndInfinitiesSurviveARoundTrip) {
    const ValueMap values{{"f", Value(std::numeric_limits<float>::quiet_NaN())},
                          {"g", Value(-std::numeric_limits<float>::infinity())},
                          {"d", Value(std::numeric_limits<double>::quiet_NaN())}};
    auto back = decodeStore(encodeStore(values));
    ASSERT_TRUE(back);
    // NaN is not equal to itself as a plain float, so this comparison relies on Value's own
    // equality accepting two NaNs.
    EXPECT_EQ(*back, values);
    auto again = decodeStore(encodeStore(*back));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *back);
}
