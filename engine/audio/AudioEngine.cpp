/*
 * Turns file names into full paths and passes requests on to the current backend. The play and
 * preload calls go through resolve(), which caches its answers until FileUtils reports a new
 * lookup generation. Both volumes are kept here as well, so a newly installed backend gets the
 * values already set. The constructor and setBackend() fall back to a silent backend, so backend_
 * is not null and calls go to it without a check.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace eng {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

// Effect ids come from the backend, so ids obtained before a swap do not refer to sounds on the
// new one.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_->stopAllEffects();
    backend_->stopMusic();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

// The returned reference points into resolved_. It survives the adding of other names, but not the
// clearing of the map after a generation change.
const std::string& AudioEngine::resolve(const std::string& file) {
    const FileUtils& files = FileUtils::getInstance();
    if (files.getLookupGeneration() != resolvedGeneration_) {
        resolved_.clear();
        resolvedGeneration_ = files.getLookupGeneration();
    }
    if (auto it = resolved_.find(file); it != resolved_.end())
        return it->second;
    // An empty path is cached too, so a missing sound costs one lookup per generation.
    const std::string& path =
        resolved_.emplace(file, files.fullPathForFilename(file)).first->second;
    // This set is not cleared with the cache, so a name still missing after a path change is not
    // logged again.
    if (path.empty() && reportedMissing_.insert(file).second)
        ENG_LOG_WARN("audio", "missing sound: %s", file.c_str());
    return path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    const std::string& path = resolve(file);
    if (!path.empty())
        backend_->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string& path = resolve(file);
    if (path.empty()) {
        backend_->stopMusic();
        return;
    }
    backend_->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    const std::string& path = resolve(file);
    if (!path.empty())
        backend_->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Looked up directly, so a name that is only being unloaded is neither cached nor logged as
    // missing.
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty())
        backend_->unloadEffect(path);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    const std::string& path = resolve(file);
    if (path.empty())
        return 0;
    // Gain has a floor of 0 but no upper limit here, and pitch is passed on unchanged.
    return backend_->playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f),
                                std::max(gain, 0.0f));
}

void AudioEngine::stopEffect(unsigned id) {
    // playEffect() returns 0 on failure, so callers can hand its result back here, or to pause and
    // resume, without testing it.
    if (id != 0)
        backend_->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    if (id != 0)
        backend_->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (id != 0)
        backend_->resumeEffect(id);
}

void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace eng
