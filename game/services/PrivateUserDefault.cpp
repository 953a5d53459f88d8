/*
 * Wraps the key-value store in typed reads and writes, with named accessors on top for progress,
 * settings and best scores. An accessor builds its prefixed key with getKeyName and picks the
 * store type through the type of the value or default it passes. Single writes flush straight
 * away, while a whole score table is written first and flushed once. Scores are 64-bit in the
 * interface but kept as 32-bit integers.
 */
#include "game/services/PrivateUserDefault.h"

#include <cstdint>
#include <cstdio>

#include "engine/store/KeyValueStore.h"

namespace {
eng::KeyValueStore& store() {
    return eng::KeyValueStore::getInstance();
}

// Written through the store's integer type, as the scores always were: the stored value is
// the low 32 bits, read back with sign extension.
int lowBits(long long value) {
    // 3000000000 does not fit in a signed 32-bit integer and comes back as -1294967296; values
    // from -2147483648 to 2147483647 are unchanged.
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}
}  // namespace

std::string PrivateUserDefault::getKeyName(const std::string& name) {
    // PlayerOptions builds the same prefix, underscore and name by itself for its reads, so a
    // change of this layout must be made there too.
    return std::string(kPrefix) + "_" + name;
}

std::string PrivateUserDefault::getKeyName(const char* format, int n) {
    char name[128];
    // snprintf cuts the name at 127 characters and still ends it with a null. The format must hold
    // exactly one int conversion, as in "BestScore_Point_%d", which gives "BestScore_Point_2" for
    // rank 2.
    std::snprintf(name, sizeof name, format, n);
    return getKeyName(std::string(name));
}

bool PrivateUserDefault::getValue(const std::string& key, bool defaultValue) {
    return store().getBoolForKey(key, defaultValue);
}

int PrivateUserDefault::getValue(const std::string& key, int defaultValue) {
    return store().getIntegerForKey(key, defaultValue);
}

long long PrivateUserDefault::getValue(const std::string& key, long long defaultValue) {
    // The default is narrowed as a stored value would be, so a missing key and a key holding that
    // default read the same. The int result widens with its sign.
    return store().getIntegerForKey(key, lowBits(defaultValue));
}

float PrivateUserDefault::getValue(const std::string& key, float defaultValue) {
    return store().getFloatForKey(key, defaultValue);
}

std::string PrivateUserDefault::getValue(const std::string& key, const std::string& defaultValue) {
    return store().getStringForKey(key, defaultValue);
}

std::string PrivateUserDefault::getValue(const std::string& key, const char* defaultValue) {
    // Null becomes an empty string, as std::string must not be built from a null pointer. The
    // explicit std::string also selects the string overload; passing the pointer on would call
    // this function again.
    return getValue(key, std::string(defaultValue ? defaultValue : ""));
}

void PrivateUserDefault::setValue(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, long long value) {
    // Narrowed in the same way as in the matching read, so a score that fits 32 bits makes the
    // round trip unchanged.
    store().setIntegerForKey(key, lowBits(value));
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, float value) {
    store().setFloatForKey(key, value);
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, const char* value) {
    // The string overload does the write and the flush; null is stored as an empty string.
    setValue(key, std::string(value ? value : ""));
}

bool PrivateUserDefault::getSound() {
    // Sound counts as on until a choice has been stored.
    return getValue(getKeyName("Sound"), true);
}
void PrivateUserDefault::setSound(bool on) {
    // The argument's type picks the overload: a bool here must pair with the bool default in
    // getSound, so that both use the store's boolean type.
    setValue(getKeyName("Sound"), on);
}

int PrivateUserDefault::getPlayCount() {
    return getValue(getKeyName("playCount"), 0);
}
void PrivateUserDefault::setPlayCount(int count) {
    setValue(getKeyName("playCount"), count);
}

int PrivateUserDefault::getLastViewDateMoreApps() {
    return getValue(getKeyName("LastViewDateMoreApps"), 0);
}
void PrivateUserDefault::setLastViewDateMoreApps(int seconds) {
    setValue(getKeyName("LastViewDateMoreApps"), seconds);
}

int PrivateUserDefault::getCurrentStage() {
    return getValue(getKeyName("CurrentStageNumber"), 0);
}
void PrivateUserDefault::setCurrentStage(int stage) {
    setValue(getKeyName("CurrentStageNumber"), stage);
}

int PrivateUserDefault::getUnlockedStage() {
    return getValue(getKeyName("UnlockedStageNumber"), 0);
}
void PrivateUserDefault::setUnlockedStage(int stage) {
    setValue(getKeyName("UnlockedStageNumber"), stage);
}

int PrivateUserDefault::getSelectionMode() {
    return getValue(getKeyName("SelectionSceneMode"), 0);
}
void PrivateUserDefault::setSelectionMode(int mode) {
    setValue(getKeyName("SelectionSceneMode"), mode);
}

long long PrivateUserDefault::getNormalBestScore(int rank) {
    // The LL suffix matters: a plain 0 would pick the int overload. A rank never stored reads as
    // 0.
    return getValue(getKeyName("BestScore_Point_%d", rank), 0LL);
}
void PrivateUserDefault::setNormalBestScore(int rank, long long score) {
    // Flushes for this one rank; when several ranks move together, setNormalBestScores writes them
    // under one flush.
    setValue(getKeyName("BestScore_Point_%d", rank), score);
}

long long PrivateUserDefault::getPremiumBestScore(int rank) {
    // Premium scores have a key pattern of their own, so the two tables never overwrite each
    // other.
    return getValue(getKeyName("BestScore_Premium_Point_%d", rank), 0LL);
}
void PrivateUserDefault::setPremiumBestScore(int rank, long long score) {
    setValue(getKeyName("BestScore_Premium_Point_%d", rank), score);
}

namespace {
// Goes to the store directly, because setValue would flush after each rank. Index 0 is rank 1, so
// three scores fill the keys ending in 1, 2 and 3. Ranks beyond the end of the vector keep their
// old values, and an empty vector only flushes.
void setTable(const char* format, const std::vector<long long>& scores) {
    for (std::size_t i = 0; i < scores.size(); ++i)
        store().setIntegerForKey(PrivateUserDefault::getKeyName(format, static_cast<int>(i + 1)),
                                 lowBits(scores[i]));
    store().flush();
}
}  // namespace

void PrivateUserDefault::setNormalBestScores(const std::vector<long long>& scores) {
    // The pattern must stay the same as in getNormalBestScore, or the table would be written where
    // no read looks.
    setTable("BestScore_Point_%d", scores);
}

void PrivateUserDefault::setPremiumBestScores(const std::vector<long long>& scores) {
    setTable("BestScore_Premium_Point_%d", scores);
}
