#include "engine/resources/TexturePreloader.h"

#include <algorithm>

#include "engine/platform/RenderBackend.h"

namespace eng {

namespace {
// A browser build without threads decodes on the owner's thread, one picture a frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

std::vector<RefPtr<Texture>> withoutNulls(std::vector<RefPtr<Texture>> textures) {
    std::erase_if(textures, [](const RefPtr<Texture>& t) { return !t; });
    return textures;
}
}  // namespace

TexturePreloader::TexturePreloader(std::vector<RefPtr<Texture>> textures, unsigned threads)
    : textures_(withoutNulls(std::move(textures))), uploaded_(textures_.size(), false) {
    const std::size_t count =
        kThreads ? std::min<std::size_t>(std::max(1u, threads), textures_.size()) : 0;
    for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { decodeSome(); });
}

TexturePreloader::~TexturePreloader() {
    // Nothing left to start: the workers finish the picture in hand and stop.
    nextToDecode_.store(textures_.size());
    for (std::thread& worker : workers_) worker.join();
}

void TexturePreloader::decodeSome() {
    for (;;) {
        const std::size_t i = nextToDecode_.fetch_add(1);
        if (i >= textures_.size())
            return;
        textures_[i]->getImage();
    }
}

bool TexturePreloader::uploadNext(RenderBackend& backend) {
    bool all = true;
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        if (uploaded_[i])
            continue;
        if (workers_.empty())
            textures_[i]->getImage();
        if (!textures_[i]->isDecoded()) {
            all = false;
            continue;
        }
        backend.prepareTexture(*textures_[i]);
        uploaded_[i] = true;
        return std::none_of(uploaded_.begin(), uploaded_.end(), [](bool u) { return !u; });
    }
    return all;
}

}  // namespace eng
