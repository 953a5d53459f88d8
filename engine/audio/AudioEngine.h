#pragma once

// The audio front end the game talks to: one music channel and effects identified by ids,
// over an AudioBackend. File names are resolved through FileUtils; a missing file plays
// nothing and is logged once. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace eng {

class AudioEngine {
  public:
    // Starts with a SilentAudioBackend until the platform installs its own.
    static AudioEngine& getInstance();

    // Stops everything on the old backend first. Null installs a silent one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *backend_; }

    void preloadBackgroundMusic(const std::string& file);
    // A missing file stops the music that was playing: the caller asked for something else.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // The file stays loaded, so playing it again needs no new read.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // The effect's id (> 0), or 0 when the file is missing or the device could not play it.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);  // clamped to 0..1

    // Once per frame.
    void update() { backend_->update(); }

  private:
    AudioEngine();
    // Full path, or empty (logged once per name) when the file does not exist. Kept per
    // name until the resource root or search paths change: looking a sound up again takes
    // dozens of allocations and file-system calls, and some sounds come every few steps.
    const std::string& resolve(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::unordered_set<std::string> reportedMissing_;
    std::unordered_map<std::string, std::string> resolved_;
    std::uint64_t resolvedGeneration_ = 0;
};

}  // namespace eng
