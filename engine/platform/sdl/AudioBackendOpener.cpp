/*
 * Creates the audio backend on a worker thread and hands it over after joining. Both take() and
 * the destructor join first, so the two threads never touch backend_ at once.
 */
#include "engine/platform/sdl/AudioBackendOpener.h"

#include "engine/base/Threads.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

namespace eng::sdl {

AudioBackendOpener::AudioBackendOpener(bool muted) : muted_(muted) {
    if (muted_ || !kThreadsAvailable)
        return;
    worker_ = SDL_CreateThread(
        [](void* self) {
            auto* opener = static_cast<AudioBackendOpener*>(self);
            opener->backend_ = createAudioBackend(false);
            return 0;
        },
        "audio-open", this);
    // Without a thread the device is opened when taken.
}

AudioBackendOpener::~AudioBackendOpener() {
    join();
}

void AudioBackendOpener::join() {
    if (worker_)
        SDL_WaitThread(worker_, nullptr);
    // Cleared because the destructor joins again after take(), and a thread may be waited for only
    // once.
    worker_ = nullptr;
}

std::unique_ptr<AudioBackend> AudioBackendOpener::take() {
    if (worker_)
        join();
    else if (!backend_)
        backend_ = createAudioBackend(muted_);
    return std::move(backend_);
}

}  // namespace eng::sdl
