#include "engine/platform/sdl/AudioBackendOpener.h"

#include "engine/base/Threads.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

namespace eng::sdl {

AudioBackendOpener::AudioBackendOpener(bool muted) : muted_(muted) {
    if (!muted_ && kThreadsAvailable)
        worker_ = std::thread([this] { backend_ = createAudioBackend(false); });
}

AudioBackendOpener::~AudioBackendOpener() {
    if (worker_.joinable())
        worker_.join();
}

std::unique_ptr<AudioBackend> AudioBackendOpener::take() {
    if (worker_.joinable())
        worker_.join();
    else if (!backend_)
        backend_ = createAudioBackend(muted_);
    return std::move(backend_);
}

}  // namespace eng::sdl
