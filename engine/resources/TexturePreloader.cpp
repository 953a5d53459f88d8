/*
 * Decodes textures on worker threads and passes them to the render backend from the owner's side,
 * at most one per uploadNext call. The workers claim textures by index from an atomic counter, so
 * no two take the same one. The owner asks isDecoded before each upload, and uploaded_ needs no
 * lock because the workers do not touch it.
 */
#include "engine/resources/TexturePreloader.h"

#include <algorithm>

#include "engine/base/Threads.h"
#include "engine/platform/RenderBackend.h"

namespace eng {

namespace {
std::vector<RefPtr<Texture>> withoutNulls(std::vector<RefPtr<Texture>> textures) {
    std::erase_if(textures, [](const RefPtr<Texture>& t) { return !t; });
    return textures;
}
}  // namespace

TexturePreloader::TexturePreloader(std::vector<RefPtr<Texture>> textures, unsigned threads)
    : textures_(withoutNulls(std::move(textures))), uploaded_(textures_.size(), false) {
    // Without threads the owner decodes, one picture a frame.
    const std::size_t count =
        kThreadsAvailable ? std::min<std::size_t>(std::max(1u, threads), textures_.size()) : 0;
    for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { decodeSome(); });
}

TexturePreloader::~TexturePreloader() {
    // Nothing left to start: the workers finish the picture in hand and stop.
    nextToDecode_.store(textures_.size());
    // A std::thread destroyed while still joinable ends the process, so each is joined before the
    // members go.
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
        // Checked after this upload, so the call that uploads the last texture already returns
        // true.
        return std::none_of(uploaded_.begin(), uploaded_.end(), [](bool u) { return !u; });
    }
    return all;
}

}  // namespace eng
