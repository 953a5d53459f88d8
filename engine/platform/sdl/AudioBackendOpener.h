#pragma once

// Opens the sound device while the run goes on making its window and renderer, on a thread of
// its own where the build has threads. A device takes tens of milliseconds to open, and one
// that cannot be opened takes longer still (SDL waits for its device watcher to stop before
// giving up), none of which the first frame needs. Muted runs open no device and start no
// thread.

#include <SDL.h>

#include <memory>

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
    void join();

    bool muted_;
    // Written by the worker; read only after joining it.
    std::unique_ptr<AudioBackend> backend_;
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (the text of the
    // last error, which a missing device sets) only when one of its own threads ends.
    SDL_Thread* worker_ = nullptr;
};

}  // namespace eng::sdl
