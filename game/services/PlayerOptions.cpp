/*
 * Keeps the player's options as integers in the key-value store, flags as 0 or 1. Reads go through
 * one range check that puts the default in place of a missing or bad value; writes go through
 * PrivateUserDefault, which flushes, and then announce the change. The volume setters also pass
 * both volumes on to SoundManager, read back from the store, so the write has to come first.
 */
#include "game/services/PlayerOptions.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/PrivateUserDefault.h"
#include "game/services/SoundManager.h"

namespace {
// Read back for a key that holds no integer: the store's answer when the type is wrong.
constexpr int kUnreadable = INT_MIN;

eng::KeyValueStore& store() {
    return eng::KeyValueStore::getInstance();
}

// The store's key of an option, in one buffer kept between reads (main thread only): some
// options are read on every thunder and every captioned sound.
const std::string& keyOf(const char* name) {
    // The reference is good until the next call, which overwrites the buffer. The text must match
    // what PrivateUserDefault::getKeyName builds, since write() stores under that key.
    static std::string key;
    key.assign(PrivateUserDefault::kPrefix).append("_").append(name);
    return key;
}

int readInRange(const char* name, int low, int high, int fallback) {
    const std::string& key = keyOf(name);
    // Checked first so that an option never set gives its default without a warning.
    if (!store().hasKey(key))
        return fallback;
    // kUnreadable lies below the low bound of 0 that both callers pass, so a value of the wrong
    // type fails the range test like any other bad number.
    const int value = store().getIntegerForKey(key, kUnreadable);
    if (value < low || value > high) {
        ENG_LOG_WARN("options", "stored option %s is damaged or out of range; using %d",
                     key.c_str(), fallback);
        return fallback;
    }
    return value;
}

float gainOf(int percent) {
    return static_cast<float>(percent) / static_cast<float>(PlayerOptions::kMaxPercent);
}
}  // namespace

int PlayerOptions::readPercent(const char* name, int fallback) {
    return readInRange(name, 0, kMaxPercent, fallback);
}

bool PlayerOptions::readFlag(const char* name, bool fallback) {
    // A stored 2 is out of range and gives the fallback, not true.
    return readInRange(name, 0, 1, fallback ? 1 : 0) == 1;
}

void PlayerOptions::write(const char* name, int value) {
    PrivateUserDefault::setValue(PrivateUserDefault::getKeyName(name), value);
    // Sent after the value is stored, so a listener that reads the option gets the new one. For
    // the volumes this comes before applyVolumes().
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(kChangedEvent);
}

int PlayerOptions::getMusicVolume() {
    return readPercent(kMusicVolumeName, kDefaultVolume);
}
void PlayerOptions::setMusicVolume(int percent) {
    // Clamped before storing, since a read would reject an out-of-range number and give the
    // default: 130 is stored as 100, -5 as 0.
    write(kMusicVolumeName, std::clamp(percent, 0, kMaxPercent));
    applyVolumes();
}
int PlayerOptions::getEffectsVolume() {
    return readPercent(kEffectsVolumeName, kDefaultVolume);
}
void PlayerOptions::setEffectsVolume(int percent) {
    write(kEffectsVolumeName, std::clamp(percent, 0, kMaxPercent));
    applyVolumes();
}
int PlayerOptions::getBrightness() {
    return readPercent(kBrightnessName, kDefaultBrightness);
}
void PlayerOptions::setBrightness(int percent) {
    write(kBrightnessName, std::clamp(percent, 0, kMaxPercent));
}
bool PlayerOptions::getReducedFlashing() {
    return readFlag(kReducedFlashingName, false);
}
void PlayerOptions::setReducedFlashing(bool on) {
    write(kReducedFlashingName, on ? 1 : 0);
}
bool PlayerOptions::getCaptions() {
    return readFlag(kCaptionsName, false);
}
void PlayerOptions::setCaptions(bool on) {
    write(kCaptionsName, on ? 1 : 0);
}
bool PlayerOptions::getNoticeSeen() {
    return readFlag(kNoticeSeenName, false);
}
void PlayerOptions::setNoticeSeen(bool seen) {
    write(kNoticeSeenName, seen ? 1 : 0);
}

void PlayerOptions::applyVolumes() {
    SoundManager* sounds = SoundManager::getInstance();
    // The manager takes gains from 0 to 1, so a stored 70 becomes 0.7.
    sounds->setBackgroundMusicVolume(gainOf(getMusicVolume()));
    sounds->setSoundVolume(gainOf(getEffectsVolume()));
}
