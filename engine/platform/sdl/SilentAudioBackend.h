#pragma once

// Plays nothing: for --mute, headless runs and machines without a sound device. Effect ids
// are still handed out so callers that keep them behave as with sound.

#include "engine/audio/AudioBackend.h"

namespace eng::sdl {

class SilentAudioBackend : public AudioBackend {
  public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { musicPlaying_ = true; }
    void stopMusic() override { musicPlaying_ = false; }
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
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
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
};

}  // namespace eng::sdl
