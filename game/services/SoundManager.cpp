/*
 * Stands between the game and the audio engine: it applies the player's sound and music switches,
 * remembers which effect id belongs to which file name, and tells an optional observer when
 * effects start and stop. Both ways of playing an effect end in recordPlaying, and stopping by
 * name depends on that record. The switches are loaded once, when the shared instance is created,
 * and written back to the store by their setters.
 */
#include "game/services/SoundManager.h"

#include <cstdint>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SoundTakes.h"

namespace {
// Returns a reference to the pointer itself, so getInstance and destroyInstance can assign to it.
SoundManager*& instance() {
    static SoundManager* shared = nullptr;
    return shared;
}

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}
eng::KeyValueStore& store() {
    return eng::KeyValueStore::getInstance();
}
}  // namespace

SoundManager* SoundManager::getInstance() {
    SoundManager*& shared = instance();
    if (!shared) {
        shared = new SoundManager();
        shared->init();
    }
    return shared;
}

void SoundManager::destroyInstance() {
    // Deleting null does nothing, so this may be called before first use or twice. Resetting the
    // pointer lets the next getInstance build a new manager; pointers handed out earlier are
    // invalid from here on.
    delete instance();
    instance() = nullptr;
}

bool SoundManager::init() {
    // The stored flags mean "off", so with no stored value the default of false leaves sound,
    // music and vibration on.
    soundOff_ = store().getBoolForKey(kSoundStateKey, false);
    musicOff_ = store().getBoolForKey(kMusicStateKey, false);
    vibrateOff_ = store().getBoolForKey(kVibrateStateKey, false);
    return true;
}

unsigned SoundManager::playSound(const char* file) {
    return playSound(file, false);
}

unsigned SoundManager::playSound(const char* file, bool loop) {
    // With sound off nothing is recorded and the observer hears nothing; the caller gets id 0.
    if (soundOff_)
        return 0;
    const unsigned id = audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    recordPlaying(file, id, loop);
    return id;
}

unsigned SoundManager::playSoundVaried(const char* file) {
    if (soundOff_)
        return 0;
    eng::Random& random = eng::Random::shared();
    std::string take = file;
    const auto takes = sound_takes::takesOf(file);
    // With no takes or just one there is nothing to choose, and the file plays under its own name.
    if (takes.size() > 1) {
        const auto count = static_cast<std::uint32_t>(takes.size());
        const auto last = lastTake_.find(take);
        std::size_t pick = 0;
        if (last == lastTake_.end()) {
            pick = random.nextBelow(count);
        } else {
            // Any take but the last one: draw among the others and step over it.
            pick = random.nextBelow(count - 1);
            if (pick >= last->second)
                ++pick;
        }
        // Stored while take still holds the requested name, which is the key the next call looks
        // up; the line after replaces it.
        lastTake_[take] = pick;
        take = std::string(takes[pick]);
    }
    const float gain = random.nextFloat(kVariedMinGain, 1.0f);
    const unsigned id = audio().playEffect(take, false, 1.0f, 0.0f, gain);
    // Recorded under the requested name, not the chosen take, so stopSound(file) finds it and the
    // observer sees a name it knows.
    recordPlaying(file, id, false);
    return id;
}

// Remembers the id under the file name and then tells the observer. Because a newer start replaces
// the older id, stopping by name reaches the latest start of that file.
void SoundManager::recordPlaying(const char* file, unsigned id, bool loop) {
    // One entry a name, the newest id; updated in place, as footsteps come every few steps.
    const auto [first, last] = playing_.equal_range(file);
    if (first == last) {
        playing_.emplace(file, id);
    } else {
        first->second = id;
        playing_.erase(std::next(first), last);
    }
    if (observer_)
        observer_->effectStarted(file, id, loop);
}

void SoundManager::stopSound(unsigned id) {
    // The engine and the observer are told even when the id is not in playing_, as an older id of
    // a file may have been replaced there.
    audio().stopEffect(id);
    if (observer_)
        observer_->effectStopped(id);
    for (auto it = playing_.begin(); it != playing_.end();) {
        // erase returns the next iterator; advancing the erased one would be undefined.
        if (it->second == id)
            it = playing_.erase(it);
        else
            ++it;
    }
}

void SoundManager::stopSound(const char* file) {
    // Turning sound off has already stopped the effects through stopAllSound.
    if (soundOff_)
        return;
    // Looks the name up afresh each round, and copies the id and erases the entry before the calls
    // out, so an observer that calls back into the manager cannot leave a stale iterator here.
    for (auto it = playing_.find(file); it != playing_.end(); it = playing_.find(file)) {
        const unsigned id = it->second;
        playing_.erase(it);
        audio().stopEffect(id);
        if (observer_)
            observer_->effectStopped(id);
    }
}

void SoundManager::pauseAllSound() {
    audio().pauseAllEffects();
}

void SoundManager::resumeAllSound() {
    // Pausing needs no such check, but resuming while sound is off would bring back effects the
    // player has silenced.
    if (!soundOff_)
        audio().resumeAllEffects();
}

void SoundManager::stopAllSound() {
    audio().stopAllEffects();
    // One notice with a special id stands for all effects, instead of one notice for each id.
    if (observer_)
        observer_->effectStopped(kEveryEffect);
}
void SoundManager::preLoadSound(const char* file) {
    audio().preloadEffect(file);
}
void SoundManager::setSoundVolume(float volume) {
    audio().setEffectsVolume(volume);
}

void SoundManager::playBackgroundMusic(const char* file) {
    playBackgroundMusic(file, true);
}

void SoundManager::playBackgroundMusic(const char* file, bool loop) {
    // A request made while music is off is dropped, not kept for later.
    if (!musicOff_)
        audio().playBackgroundMusic(file, loop);
}

void SoundManager::pauseBackgroundMusic() {
    audio().pauseBackgroundMusic();
}
void SoundManager::stopBackgroundMusic() {
    audio().stopBackgroundMusic();
}

void SoundManager::resumeBackgroundMusic() {
    if (!musicOff_)
        audio().resumeBackgroundMusic();
}

bool SoundManager::isBackgroundMusicPlaying() {
    return audio().isBackgroundMusicPlaying();
}
void SoundManager::preLoadBackgroundMusic(const char* file) {
    audio().preloadBackgroundMusic(file);
}
void SoundManager::setBackgroundMusicVolume(float volume) {
    audio().setBackgroundMusicVolume(volume);
}

void SoundManager::pauseAll() {
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll() {
    // Each half checks its own switch, so with music off only the effects resume.
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll() {
    stopAllSound();
    stopBackgroundMusic();
}

void SoundManager::setSoundEnable(bool on) {
    // The flag changes before the save, which writes the member, and before the stop, so new
    // effects are already refused.
    soundOff_ = !on;
    saveSoundState();
    if (!on)
        stopAllSound();
}

void SoundManager::setBackgroundMusicEnable(bool on) {
    musicOff_ = !on;
    saveBackgroundMusicState();
    if (on)
        resumeBackgroundMusic();
    else if (isBackgroundMusicPlaying())
        pauseBackgroundMusic();
}

void SoundManager::setVibrateEnable(bool on) {
    vibrateOff_ = !on;
    saveVibrateState();
}

void SoundManager::saveSoundState() {
    store().setBoolForKey(kSoundStateKey, soundOff_);
}

void SoundManager::saveBackgroundMusicState() {
    store().setBoolForKey(kMusicStateKey, musicOff_);
}

void SoundManager::saveVibrateState() {
    store().setBoolForKey(kVibrateStateKey, vibrateOff_);
    store().flush();
}
