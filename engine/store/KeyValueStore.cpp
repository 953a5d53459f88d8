#include "engine/store/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/StoreFormat.h"

namespace eng {

namespace {
std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    auto& store = sharedStore();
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
    return folder.empty() ? std::string() : folder + kFileName;
}

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // No file yet is the normal first start. One that exists but cannot be opened still
        // holds the player's progress: it must not be replaced by defaults.
        const int err = errno;
        if (err != ENOENT) {
            ENG_LOG_WARN("store",
                         "cannot open %s: %s; starting from defaults, nothing will be "
                         "written over it",
                         path.c_str(), std::strerror(err));
            store->refuseWrites_ = true;
        }
        return store;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::string why;
    if (auto values = decodeStore(text, &why)) {
        store->values_ = std::move(*values);
        return store;
    }
    // Keep the damaged file for inspection instead of overwriting it with defaults.
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        ENG_LOG_WARN("store", "%s is damaged (%s): moved to %s, starting from defaults",
                     path.c_str(), why.c_str(), aside.c_str());
    } else {
        ENG_LOG_WARN("store",
                     "%s is damaged (%s) and cannot be moved aside: %s; nothing will "
                     "be written over it",
                     path.c_str(), why.c_str(), std::strerror(errno));
        store->refuseWrites_ = true;
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asBool();
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asInt();
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asFloat();
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asDouble();
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asString();
}

void KeyValueStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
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
    if (!dirty_)
        return true;
    if (refuseWrites_) {
        ENG_LOG_WARN("store", "not saving over the unreadable %s", path_.c_str());
        return false;
    }
    std::string why;
    if (!writeFileAtomically(path_, encodeStore(values_), &why)) {
        ENG_LOG_WARN("store", "cannot save settings: %s", why.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace eng
