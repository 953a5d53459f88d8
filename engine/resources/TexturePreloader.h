#pragma once

// Gets pictures ready before a screen needs them: worker threads decode them, and the owner
// hands them, once decoded, one per frame to the render backend to upload. A picture drawn
// before it is ready is not drawn blank: its first draw decodes (or waits for) it as always.

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture.h"

namespace eng {

class RenderBackend;

class TexturePreloader {
  public:
    // Null textures are skipped. The textures are held until the preloader goes.
    explicit TexturePreloader(std::vector<RefPtr<Texture>> textures, unsigned threads = 2);
    // Waits for the decodes under way (each is a whole picture; none is cut short).
    ~TexturePreloader();
    TexturePreloader(const TexturePreloader&) = delete;
    TexturePreloader& operator=(const TexturePreloader&) = delete;

    // Uploads the first decoded texture not yet uploaded; never waits for a decode. True once
    // every texture has been uploaded.
    bool uploadNext(RenderBackend& backend);

  private:
    void decodeSome();

    // Fixed after construction: the workers only read it.
    const std::vector<RefPtr<Texture>> textures_;
    std::vector<bool> uploaded_;
    std::atomic<std::size_t> nextToDecode_{0};
    std::vector<std::thread> workers_;
};

}  // namespace eng
