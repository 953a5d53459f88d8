#pragma once

// The persistent key-value store: typed values with defaults, written to disk only on an
// explicit flush, crash-safe. Main thread only.

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Value.h"

namespace eng {

class KeyValueStore {
  public:
    // The game's store, opened on first use in getDefaultPath().
    static KeyValueStore& getInstance();
    // Replaces the shared store (tests install an in-memory one); null reopens the default.
    static void setInstance(std::unique_ptr<KeyValueStore> store);
    // SDL_GetPrefPath(kOrganisation, kApplication) + kFileName; empty without a home.
    static std::string getDefaultPath();
    // These names never change: a new name would lose every player's progress.
    static constexpr const char* kOrganisation = "MidnightWard";
    static constexpr const char* kApplication = "MidnightWard";
    static constexpr const char* kFileName = "store.txt";

    // Reads `path` if it exists. A damaged file is moved aside to `path` + ".damaged" (later
    // ones to ".damaged.1", ".damaged.2", ...) and the store starts empty, with one log line.
    // A file that exists but cannot be read (a folder in its place, a read error) is left
    // alone: the store starts empty and refuses to write over it.
    static std::unique_ptr<KeyValueStore> openFile(const std::string& path);
    // Keeps nothing across runs; flush succeeds without writing.
    static std::unique_ptr<KeyValueStore> inMemory();

    // A value stored with another type gives the default, with one log line per key (floats
    // and doubles count as one type).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the values if anything changed since the last flush. False (logged) when the
    // file could not be written; the previous file is then intact.
    bool flush();
    const std::string& getPath() const { return path_; }
    // How many times the file has been written since it was opened.
    std::size_t getWriteCount() const { return writeCount_; }

  private:
    KeyValueStore() = default;
    void set(const std::string& key, Value value);
    // The value when it has one of `types`, else null (logged once per key).
    const Value* find(const std::string& key, std::initializer_list<Value::Type> types,
                      const char* wanted) const;

    std::string path_;  // empty: in memory
    ValueMap values_;
    bool dirty_ = false;
    std::size_t writeCount_ = 0;
    // A damaged file that could not be moved aside is never overwritten.
    bool refuseWrites_ = false;
    mutable std::set<std::string> wrongTypeLogged_;
};

}  // namespace eng
