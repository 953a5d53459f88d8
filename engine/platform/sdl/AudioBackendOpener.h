#pragma once

// Opens the sound device while the run goes on making its window and renderer, on a thread of
// its own where the build has threads. A device takes tens of milliseconds to open, and one
// that cannot be opened takes longer still (SDL waits for its device watcher to stop before
// giving up), none of which the first frame needs. Muted runs open no device and start no
// thread.

#include <memory>
#include <thread>

#include "engine/audio/AudioBackend.h"

namespace eng::sdl {

class AudioBackendOpener {
  public:
    // Starts after SDL itself has started: the device is opened through it.
    explicit AudioBackendOpener(bool muted);
    // Waits for an opening still under way; a backend never taken is closed here.
    ~AudioBackendOpener();
    AudioBackendOpener(const AudioBackendOpener&) = delete;
    AudioBackendOpener& operator=(const AudioBackendOpener&) = delete;

    // The backend (SDL_mixer, or a silent one when muted or without device), once it is open.
    // Call it once.
    std::unique_ptr<AudioBackend> take();

  private:
    bool muted_;
    // Written by the worker; read only after joining it.
    std::unique_ptr<AudioBackend> backend_;
    std::thread worker_;
};

}  // namespace eng::sdl
