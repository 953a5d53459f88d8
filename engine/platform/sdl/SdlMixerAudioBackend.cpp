/*
 * Plays music and effects through SDL_mixer and carries on when the sound device is lost. Sounds
 * are loaded on first use into maps by path, and channels_ records which effect id each mixer
 * channel is playing. The wanted music, its flags and the volumes are stored apart from the
 * device, so those set while it is closed take effect once it is open again. update() has to run
 * regularly: it retries a closed device and notices sounds that have ended.
 */
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlMixerFunctions.h"

namespace eng::sdl {

namespace {

constexpr int kFrequency = 44100;
// 1024 sample frames at 44100 Hz are about 23 ms of sound per buffer.
constexpr int kChunkSize = 1024;
constexpr int kChannels = 32;
constexpr Uint32 kReopenIntervalMs = 2000;

// Only called once open() has bound the functions.
const SdlMixerFunctions& mix() {
    return *sdlMixerFunctions();
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64. The clamp matters because SDL_mixer takes a negative
// volume as a query and changes nothing.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Uint8 panLevel(float side) {
    return static_cast<Uint8>(std::lround(std::clamp(side, 0.0f, 1.0f) * 255.0f));
}

// A missing or broken file is reported once, not on every attempt to play it.
void logLoadFailureOnce(const std::string& path) {
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        ENG_LOG_WARN("audio", "cannot load %s: %s", path.c_str(), Mix_GetError());
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (!sdlMixerFunctions()) {
        ENG_LOG_WARN("audio", "no sound mixer library: playing silently");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENG_LOG_WARN("audio", "no sound (%s): playing silently", SDL_GetError());
        return nullptr;
    }
    mix().Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    if (!backend->openDevice()) {
        ENG_LOG_WARN("audio", "no sound device (%s): playing silently", Mix_GetError());
        // The destructor undoes Mix_Init and the audio subsystem. The warning comes first, before
        // that clean-up can replace the error text.
        backend.reset();
        return nullptr;
    }
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    closeDevice();
    mix().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::openDevice() {
    if (mix().Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0)
        return false;
    // Set before the music restarts below, since music() returns null while the device counts as
    // closed.
    deviceOpen_ = true;
    mix().Mix_AllocateChannels(kChannels);
    channels_.assign(kChannels, Playing{});
    mix().Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (musicActive_) {
        if (Mix_Music* m = music(musicPath_)) {
            mix().Mix_PlayMusic(m, musicLoop_ ? -1 : 1);
            if (musicPaused_)
                mix().Mix_PauseMusic();
        }
    }
    return true;
}

// Playback is halted before its data is freed. Clearing channels_ makes the effect ids handed out
// so far stale, while the music fields stay, for openDevice to start the track again from its
// beginning.
void SdlMixerAudioBackend::closeDevice() {
    if (!deviceOpen_)
        return;
    mix().Mix_HaltMusic();
    mix().Mix_HaltChannel(-1);
    for (auto& [path, m] : musics_) mix().Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_) mix().Mix_FreeChunk(c);
    // Loaded sounds are in the old device's format; they are loaded again when used.
    musics_.clear();
    chunks_.clear();
    channels_.clear();
    mix().Mix_CloseAudio();
    deviceOpen_ = false;
}

void SdlMixerAudioBackend::handleDeviceEvent(const SDL_AudioDeviceEvent& event) {
    if (event.iscapture)
        return;
    // SDL reports removal only for devices that are open, and this backend opens one.
    if (event.type == SDL_AUDIODEVICEREMOVED && deviceOpen_) {
        ENG_LOG_WARN("audio", "sound device lost; waiting for one to come back");
        closeDevice();
        nextReopenTry_ = SDL_GetTicks() + kReopenIntervalMs;
    } else if (event.type == SDL_AUDIODEVICEADDED && !deviceOpen_) {
        if (openDevice())
            ENG_LOG_INFO("audio", "sound device reopened");
    }
}

void SdlMixerAudioBackend::update() {
    if (!deviceOpen_) {
        // Some systems announce no new device when the old one returns.
        if (SDL_TICKS_PASSED(SDL_GetTicks(), nextReopenTry_)) {
            // Moved on before the attempt, so that a failed one waits as well: a device lost at
            // tick 10000 is tried at about 12000, then 14000.
            nextReopenTry_ = SDL_GetTicks() + kReopenIntervalMs;
            if (openDevice())
                ENG_LOG_INFO("audio", "sound device reopened");
        }
        return;
    }
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        // Mix_Playing also counts paused channels, so a paused effect keeps its id and only a
        // finished one gives up its slot.
        if (channels_[ch].id != 0 && !mix().Mix_Playing(static_cast<int>(ch)))
            channels_[ch] = Playing{};
    }
    // A track that has run out must not be started again by a later openDevice.
    if (musicActive_ && !mix().Mix_PlayingMusic())
        musicActive_ = false;
}

// The map owns the result, which stays valid until closeDevice. A failed load is not remembered,
// so the next call tries the file again.
Mix_Music* SdlMixerAudioBackend::music(const std::string& path) {
    if (!deviceOpen_ || path.empty())
        return nullptr;
    if (const auto it = musics_.find(path); it != musics_.end())
        return it->second;
    Mix_Music* m = mix().Mix_LoadMUS(path.c_str());
    if (!m) {
        logLoadFailureOnce(path);
        return nullptr;
    }
    musics_[path] = m;
    return m;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    if (!deviceOpen_ || path.empty())
        return nullptr;
    if (const auto it = chunks_.find(path); it != chunks_.end())
        return it->second;
    Mix_Chunk* c = mix().Mix_LoadWAV(path.c_str());
    if (!c) {
        logLoadFailureOnce(path);
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    music(path);
}

// The request is stored first, so that openDevice can start it if no device is open now.
void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
    Mix_Music* m = music(path);
    if (!deviceOpen_) {
        musicActive_ = true;  // starts when a device comes back
        return;
    }
    // For music a count of 1 means once, while Mix_PlayChannel counts extra repeats and takes 0
    // for once.
    musicActive_ = m != nullptr && mix().Mix_PlayMusic(m, loop ? -1 : 1) == 0;
}

void SdlMixerAudioBackend::stopMusic() {
    musicActive_ = false;
    musicPaused_ = false;
    if (deviceOpen_)
        mix().Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseMusic() {
    musicPaused_ = true;
    if (deviceOpen_)
        mix().Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    musicPaused_ = false;
    if (deviceOpen_)
        mix().Mix_ResumeMusic();
}

// Without a device the answer comes from the stored flags, so a track waiting for one counts as
// playing.
bool SdlMixerAudioBackend::isMusicPlaying() const {
    if (!deviceOpen_)
        return musicActive_ && !musicPaused_;
    return mix().Mix_PlayingMusic() != 0 && mix().Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen_)
        mix().Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    chunk(path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    const auto it = chunks_.find(path);
    if (it == chunks_.end())
        return;
    // Channels still playing the chunk are stopped before it is freed. Mix_GetChunk may return a
    // sound that has already finished on its channel, hence the second test.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (mix().Mix_GetChunk(static_cast<int>(ch)) == it->second &&
            mix().Mix_Playing(static_cast<int>(ch))) {
            mix().Mix_HaltChannel(static_cast<int>(ch));
            channels_[ch] = Playing{};
        }
    }
    mix().Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/,
                                          float pan, float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c)
        return 0;
    // -1 picks a free channel; with all 32 busy the call returns -1 and the caller gets 0, the id
    // of no effect.
    const int ch = mix().Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channels_.size()))
        return 0;
    const unsigned id = nextId_++;
    channels_[ch] = Playing{id, std::clamp(gain, 0.0f, 1.0f)};
    // A pan of 0 leaves both sides at 255; 0.5 gives 128 on the left and 255 on the right.
    mix().Mix_SetPanning(ch, panLevel(1.0f - pan), panLevel(1.0f + pan));
    // A mixer channel keeps the volume of its last sound, so each new effect has to set it.
    applyChannelVolume(ch);
    return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    // Free slots carry id 0, so a search for 0 would find an idle channel.
    if (id == 0)
        return -1;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id == id)
            return static_cast<int>(ch);
    }
    return -1;
}

void SdlMixerAudioBackend::applyChannelVolume(int channel) {
    mix().Mix_Volume(channel, mixerVolume(channels_[channel].gain * effectsVolume_));
}

// While the device is closed channels_ is empty, so no id is found and the mixer is not called.
void SdlMixerAudioBackend::stopEffect(unsigned id) {
    const int ch = channelOf(id);
    if (ch < 0)
        return;
    mix().Mix_HaltChannel(ch);
    channels_[ch] = Playing{};
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    if (const int ch = channelOf(id); ch >= 0)
        mix().Mix_Pause(ch);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    if (const int ch = channelOf(id); ch >= 0)
        mix().Mix_Resume(ch);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (deviceOpen_)
        mix().Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (deviceOpen_)
        mix().Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (deviceOpen_)
        mix().Mix_HaltChannel(-1);
    std::fill(channels_.begin(), channels_.end(), Playing{});
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) applyChannelVolume(static_cast<int>(ch));
}

std::unique_ptr<AudioBackend> createAudioBackend(bool muted) {
    // A muted run skips open(), so it does not load the mixer library.
    if (!muted) {
        if (auto mixer = SdlMixerAudioBackend::open())
            return mixer;
    }
    return std::make_unique<eng::SilentAudioBackend>();
}

}  // namespace eng::sdl
