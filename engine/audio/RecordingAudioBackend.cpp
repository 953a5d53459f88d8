/*
 * Keeps a log of requests beside a small model of the music channel and the effects. Each request
 * method appends an event through record(), fills in its fields and then updates the model where
 * there is state to change. The log therefore also holds requests that had no effect, such as
 * pausing a stopped sound. The finish methods change the model without logging. Stopped effects
 * stay in the map, so their ids can still be looked up.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace eng {

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::eventsOfKind(
    Event::Kind kind) const {
    std::vector<Event> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [kind](const Event& e) { return e.kind == kind; });
    return out;
}

RecordingAudioBackend::State RecordingAudioBackend::getEffectState(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? State::Stopped : it->second.state;
}

bool RecordingAudioBackend::isPreloaded(const std::string& path) const {
    return std::find(preloaded_.begin(), preloaded_.end(), path) != preloaded_.end();
}

void RecordingAudioBackend::finishEffect(unsigned id) {
    if (auto it = effects_.find(id); it != effects_.end() && it->second.state == State::Playing)
        it->second.state = State::Stopped;
}

void RecordingAudioBackend::finishMusic() {
    // Paused music does not reach its end and looping music starts over, so only a playing track
    // without a loop stops.
    if (musicState_ == State::Playing && !musicLoop_)
        musicState_ = State::Stopped;
}

// The reference points into events_, and the next push_back may move the storage, so callers
// finish filling in one event before recording another. Fields they leave alone keep the defaults
// of Event.
RecordingAudioBackend::Event& RecordingAudioBackend::record(Event::Kind kind) {
    Event e;
    e.kind = kind;
    e.time = now();
    events_.push_back(e);
    return events_.back();
}

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    record(Event::Kind::PreloadMusic).path = path;
    // Music and effects share this list. A path is held once however often it is preloaded, while
    // the log keeps every request.
    if (!isPreloaded(path))
        preloaded_.push_back(path);
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    Event& e = record(Event::Kind::PlayMusic);
    e.path = path;
    e.loop = loop;
    // Replaces whatever was on the single channel, without a StopMusic event for the earlier
    // track.
    musicPath_ = path;
    musicLoop_ = loop;
    musicState_ = State::Playing;
}

void RecordingAudioBackend::stopMusic() {
    // The path is kept after a stop, so later events still name the last track; before the first
    // play it is empty.
    record(Event::Kind::StopMusic).path = musicPath_;
    musicState_ = State::Stopped;
}

void RecordingAudioBackend::pauseMusic() {
    record(Event::Kind::PauseMusic).path = musicPath_;
    // Without this test a stopped track could become Paused, and resumeMusic() would then start it
    // again.
    if (musicState_ == State::Playing)
        musicState_ = State::Paused;
}

void RecordingAudioBackend::resumeMusic() {
    record(Event::Kind::ResumeMusic).path = musicPath_;
    if (musicState_ == State::Paused)
        musicState_ = State::Playing;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(Event::Kind::MusicVolume).volume = volume;
    musicVolume_ = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    record(Event::Kind::PreloadEffect).path = path;
    if (!isPreloaded(path))
        preloaded_.push_back(path);
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    record(Event::Kind::UnloadEffect).path = path;
    // remove() moves the kept paths forward and erase() cuts off the tail; a path that was not
    // preloaded leaves the list as it was.
    preloaded_.erase(std::remove(preloaded_.begin(), preloaded_.end(), path), preloaded_.end());
    // A real device stops the channels still playing the unloaded sound.
    for (auto& [id, effect] : effects_) {
        if (effect.path == path)
            effect.state = State::Stopped;
    }
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch,
                                           float pan, float gain) {
    // Ids count up from 1, which leaves 0 for the interface's failure result.
    const unsigned id = nextId_++;
    Event& e = record(Event::Kind::PlayEffect);
    e.path = path;
    e.id = id;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    effects_[id] = Effect{path, loop, State::Playing};
    return id;
}

// An unknown id is still logged, with an empty path, and changes no state. Pause and resume treat
// one the same way.
void RecordingAudioBackend::stopEffect(unsigned id) {
    Event& e = record(Event::Kind::StopEffect);
    e.id = id;
    if (auto it = effects_.find(id); it != effects_.end()) {
        e.path = it->second.path;
        it->second.state = State::Stopped;
    }
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    Event& e = record(Event::Kind::PauseEffect);
    e.id = id;
    if (auto it = effects_.find(id); it != effects_.end()) {
        e.path = it->second.path;
        if (it->second.state == State::Playing)
            it->second.state = State::Paused;
    }
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    Event& e = record(Event::Kind::ResumeEffect);
    e.id = id;
    if (auto it = effects_.find(id); it != effects_.end()) {
        e.path = it->second.path;
        if (it->second.state == State::Paused)
            it->second.state = State::Playing;
    }
}

void RecordingAudioBackend::pauseAllEffects() {
    record(Event::Kind::PauseAllEffects);
    for (auto& [id, effect] : effects_) {
        if (effect.state == State::Playing)
            effect.state = State::Paused;
    }
}

// The state does not tell which call paused an effect, so those paused one by one resume too:
// pause id 2, pause all, resume all, and id 2 is playing.
void RecordingAudioBackend::resumeAllEffects() {
    record(Event::Kind::ResumeAllEffects);
    for (auto& [id, effect] : effects_) {
        if (effect.state == State::Paused)
            effect.state = State::Playing;
    }
}

// Paused effects are stopped as well, so a later resumeAllEffects() does not bring them back.
void RecordingAudioBackend::stopAllEffects() {
    record(Event::Kind::StopAllEffects);
    for (auto& [id, effect] : effects_) effect.state = State::Stopped;
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(Event::Kind::EffectsVolume).volume = volume;
    effectsVolume_ = volume;
}

}  // namespace eng
