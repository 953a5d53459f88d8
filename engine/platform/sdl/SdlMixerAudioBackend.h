#pragma once

// Music and effects through SDL_mixer, whose library is opened with the backend (see
// SdlMixerFunctions.h). Effects play on mixer channels; the ids handed out are this backend's
// own, so an id whose channel has been reused by a later effect is stale and ignored. Pitch is
// not supported by SDL_mixer and is ignored.

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng::sdl {

class SdlMixerAudioBackend : public AudioBackend {
  public:
    // Null (with one log line) when no sound device can be opened.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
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

    void update() override;
    // SDL_AUDIODEVICEREMOVED / ADDED: closes on loss, reopens when a device comes back.
    void handleDeviceEvent(const SDL_AudioDeviceEvent& event);
    bool isDeviceOpen() const { return deviceOpen_; }

  private:
    struct Playing {
        unsigned id = 0;
        float gain = 1.0f;
    };

    SdlMixerAudioBackend() = default;
    bool openDevice();
    void closeDevice();
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    // The channel playing `id`, or -1.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    bool deviceOpen_ = false;
    std::map<std::string, Mix_Music*> musics_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Playing> channels_;  // by mixer channel
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;

    // Kept to restart the music after the device comes back.
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicActive_ = false;
    bool musicPaused_ = false;
    Uint32 nextReopenTry_ = 0;
};

// The backend the run loop installs: SDL_mixer, or a silent one when muted or without device.
std::unique_ptr<AudioBackend> createAudioBackend(bool muted);

}  // namespace eng::sdl
