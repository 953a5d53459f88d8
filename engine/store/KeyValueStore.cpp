/*
 * Loads typed values from a text file into a map, serves reads and writes from that map, and saves
 * it when flush is called. openFile decides how the store starts: with the decoded values, or
 * empty when the file is missing, unreadable or damaged. Setters and deletes mark the store dirty
 * only on a real change, and flush relies on that mark to skip needless writes. Once refuseWrites_
 * is set, the file on disk stays as it is for the life of the store.
 */
#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/StoreFormat.h"

namespace eng {

namespace {
// A function-local static is built on the first call, so the store can be used from other static
// initialisers whatever their order.
std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    auto& store = sharedStore();
    // Also true after setInstance(nullptr), which is how the default store gets reopened.
    // References returned earlier dangle once setInstance replaces the store.
    if (!store) {
        const std::string path = getDefaultPath();
        store = path.empty() ? inMemory() : openFile(path);
        if (path.empty())
            ENG_LOG_WARN("store", "no writable folder: settings will not be kept");
    }
    return *store;
}

void KeyValueStore::setInstance(std::unique_ptr<KeyValueStore> store) {
    sharedStore() = std::move(store);
}

std::string KeyValueStore::getDefaultPath() {
    const std::string folder = FileUtils::getWritablePath(kOrganisation, kApplication);
    // Joined without a separator, so the folder has to end in a slash, as the result of
    // SDL_GetPrefPath does.
    return folder.empty() ? std::string() : folder + kFileName;
}

namespace {
enum class ReadOutcome { Read, Missing, Failed };

// The whole file, without exceptions: a folder where the file should be, or any read error,
// is a failure like a file that cannot be opened.
ReadOutcome readWholeFile(const std::string& path, std::string& text, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        // Only ENOENT counts as a first start. Something like EACCES means a file may be there,
        // and treating it as missing would let a later flush replace it.
        return error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved before close, which may change errno. Text read so far stays in `text`, so
            // callers must ignore it unless the outcome is Read.
            error = errno;
            ::close(fd);
            return ReadOutcome::Failed;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Every damaged file is kept: the first as path.damaged, later ones numbered after it.
constexpr int kMaxDamagedCopies = 1000;

std::string freeDamagedName(const std::string& path) {
    for (int n = 0; n < kMaxDamagedCopies; ++n) {
        // n = 0 gives "store.txt.damaged", n = 1 gives "store.txt.damaged.1", and the last name
        // tried ends in ".999".
        const std::string name = path + ".damaged" + (n ? "." + std::to_string(n) : "");
        struct stat info;
        // lstat does not follow links, so a dangling symlink still counts as taken. Any error
        // other than ENOENT also counts as taken, because rename would silently replace a file
        // that is there.
        if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT)
            return name;
    }
    return {};
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const std::string& path) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->path_ = path;
    std::string text;
    int err = 0;
    switch (readWholeFile(path, text, err)) {
        case ReadOutcome::Missing:  // the normal first start
            return store;
        case ReadOutcome::Failed:
            // A file that exists but cannot be read still holds the player's progress: it must
            // not be replaced by defaults.
            ENG_LOG_WARN("store",
                         "cannot read %s: %s; starting from defaults, nothing will be "
                         "written over it",
                         path.c_str(), std::strerror(err));
            store->refuseWrites_ = true;
            return store;
        case ReadOutcome::Read:
            break;
    }
    std::string why;
    // Decoding is all or nothing: one bad entry rejects the whole file, so the store never starts
    // with part of the saved values.
    if (auto values = decodeStore(text, &why)) {
        store->values_ = std::move(*values);
        return store;
    }
    // Keep the damaged file for inspection instead of overwriting it with defaults.
    const std::string aside = freeDamagedName(path);
    // After a successful move the path is free, so refuseWrites_ stays false and the next flush
    // with changes creates a new file there.
    if (!aside.empty() && std::rename(path.c_str(), aside.c_str()) == 0) {
        ENG_LOG_WARN("store", "%s is damaged (%s): moved to %s, starting from defaults",
                     path.c_str(), why.c_str(), aside.c_str());
    } else {
        ENG_LOG_WARN("store",
                     "%s is damaged (%s) and cannot be moved aside: %s; nothing will "
                     "be written over it",
                     path.c_str(), why.c_str(),
                     aside.empty() ? "too many damaged copies" : std::strerror(errno));
        store->refuseWrites_ = true;
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

// Tells a missing key, which is silent, from a value of the wrong type, which is logged the first
// time for that key. An Int 5 read through getFloatForKey therefore gives the default, not 5.0.
// The pointer leads into values_, so use it before the entry is changed or erased.
const Value* KeyValueStore::find(const std::string& key, std::initializer_list<Value::Type> types,
                                 const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return nullptr;
    for (Value::Type type : types)
        if (it->second.getType() == type)
            return &it->second;
    // A value of another type (an old version's, or an edited file's) is not converted: the
    // caller's default is safer than a guess.
    if (wrongTypeLogged_.insert(key).second)
        ENG_LOG_WARN("store", "\"%s\" holds \"%s\", not %s; using the default", key.c_str(),
                     it->second.asString().c_str(), wanted);
    return nullptr;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = find(key, {Value::Type::Bool}, "a boolean");
    return v ? v->asBool() : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = find(key, {Value::Type::Int}, "an integer");
    return v ? v->asInt() : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    // Both widths are accepted, so a key written with setDoubleForKey can be read as a float, with
    // a float's precision.
    const Value* v = find(key, {Value::Type::Float, Value::Type::Double}, "a number");
    return v ? v->asFloat() : defaultValue;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* v = find(key, {Value::Type::Double, Value::Type::Float}, "a number");
    return v ? v->asDouble() : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    const Value* v = find(key, {Value::Type::String}, "a text");
    return v ? v->asString() : defaultValue;
}

void KeyValueStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Storing an equal value leaves dirty_ alone, so a game that sets the same settings repeatedly
    // causes no disk write.
    if (it != values_.end() && it->second == value)
        return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    set(key, Value(value));
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    set(key, Value(value));
}
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) != 0)
        dirty_ = true;
}

bool KeyValueStore::flush() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    // Comes before the refusal check, so a store that may not write still reports success while it
    // has nothing to save.
    if (!dirty_)
        return true;
    if (refuseWrites_) {
        ENG_LOG_WARN("store", "not saving over the unreadable %s", path_.c_str());
        return false;
    }
    std::string why;
    // On failure dirty_ stays set and the values stay in memory, so a later flush tries again.
    if (!writeFileAtomically(path_, encodeStore(values_), &why)) {
        ENG_LOG_WARN("store", "cannot save settings: %s", why.c_str());
        return false;
    }
    dirty_ = false;
    ++writeCount_;
    return true;
}

}  // namespace eng
