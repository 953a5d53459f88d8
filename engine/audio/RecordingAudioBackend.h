#pragma once

// A sound device for tests: records every request with the time it was made and keeps the
// state a real device would have (which music plays, which effect ids are live).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class RecordingAudioBackend : public AudioBackend {
  public:
    enum class State { Stopped, Playing, Paused };

    struct Event {
        enum class Kind {
            PreloadMusic,
            PlayMusic,
            StopMusic,
            PauseMusic,
            ResumeMusic,
            MusicVolume,
            PreloadEffect,
            UnloadEffect,
            PlayEffect,
            StopEffect,
            PauseEffect,
            ResumeEffect,
            PauseAllEffects,
            ResumeAllEffects,
            StopAllEffects,
            EffectsVolume,
        };
        Kind kind;
        double time = 0.0;
        std::string path;  // music and effect requests that name a file
        unsigned id = 0;   // effect requests that name an id, and the id PlayEffect handed out
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 1.0f;  // MusicVolume / EffectsVolume
    };

    struct Effect {
        std::string path;
        bool loop = false;
        State state = State::Stopped;
    };

    // Times come from `source` (tests pass the director's clock); without one, from setTime.
    void setTimeSource(std::function<double()> source) { timeSource_ = std::move(source); }
    void setTime(double seconds) { time_ = seconds; }

    const std::vector<Event>& getEvents() const { return events_; }
    // Events of one kind, in order.
    std::vector<Event> eventsOfKind(Event::Kind kind) const;
    void clearEvents() { events_.clear(); }

    const std::string& getMusicPath() const { return musicPath_; }
    State getMusicState() const { return musicState_; }
    bool getMusicLoop() const { return musicLoop_; }
    float getMusicVolume() const { return musicVolume_; }
    float getEffectsVolume() const { return effectsVolume_; }
    // Stopped for ids never handed out.
    State getEffectState(unsigned id) const;
    const std::map<unsigned, Effect>& getEffects() const { return effects_; }
    bool isPreloaded(const std::string& path) const;
    // What a device does when a sound plays to its end: the effect stops by itself (no
    // request is recorded); the music stops unless it loops.
    void finishEffect(unsigned id);
    void finishMusic();

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicState_ == State::Playing; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

  private:
    Event& record(Event::Kind kind);
    double now() const { return timeSource_ ? timeSource_() : time_; }

    std::function<double()> timeSource_;
    double time_ = 0.0;
    std::vector<Event> events_;
    std::vector<std::string> preloaded_;
    std::string musicPath_;
    State musicState_ = State::Stopped;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<unsigned, Effect> effects_;
    unsigned nextId_ = 1;
};

}  // namespace eng
