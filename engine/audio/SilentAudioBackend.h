#pragma once

// A sound device that plays nothing: the default until a real backend is installed, and the
// backend of runs without audio. It still hands out ids and tracks music state, so callers
// behave as they would with sound.

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
  public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { musicState_ = State::Playing; }
    void stopMusic() override { musicState_ = State::Stopped; }
    void pauseMusic() override {
        if (musicState_ == State::Playing)
            musicState_ = State::Paused;
    }
    void resumeMusic() override {
        if (musicState_ == State::Paused)
            musicState_ = State::Playing;
    }
    bool isMusicPlaying() const override { return musicState_ == State::Playing; }
    void setMusicVolume(float) override {}

    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override {
        return nextId_++;
    }
    void stopEffect(unsigned) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

  private:
    enum class State { Stopped, Playing, Paused };
    State musicState_ = State::Stopped;
    unsigned nextId_ = 1;
};

}  // namespace eng
