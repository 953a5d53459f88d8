/*
 * Runs the preloader against a backend that records what it is asked to prepare. Worker threads
 * decode the textures, while the thread calling uploadNext hands finished ones to the backend, at
 * most one per call, until it returns true. The second test holds a decode open with promises to
 * show that uploadNext does not block and that destruction lets the running decode finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "ResourceTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/RenderBackend.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TexturePreloader.h"

using namespace eng;

namespace {

class PreparingBackend : public RenderBackend {
  public:
    void setView(const RenderView& view) override { view_ = view; }
    const RenderView& getView() const override { return view_; }
    void beginFrame(Color4B) override {}
    void drawTriangles(const Texture*, const Vertex*, int, const std::uint16_t*, int,
                       BlendMode) override {}
    void endFrame() override {}
    void prepareTexture(const Texture& texture) override {
        // Never handed a picture it would have to wait for.
        EXPECT_TRUE(texture.isDecoded()) << texture.getKey();
        prepared.push_back(&texture);
    }

    // Plain pointers that own nothing: the tests keep their textures alive while they compare
    // them.
    std::vector<const Texture*> prepared;

  private:
    RenderView view_;
};

}  // namespace

TEST(TexturePreloader, DecodesOnWorkersAndUploadsEachPictureOnceOnePerCall) {
    test::TempResourceRoot root;
    auto& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    std::vector<RefPtr<Texture>> textures;
    for (const char* name : {"images/p1.png", "images/p2.png", "images/p3.png"}) {
        root.writePicture(name, 16, 8);
        textures.emplace_back(cache.addImage(root.full(name)));
    }
    // A null entry must be skipped: four entries go in and three uploads come out.
    textures.emplace_back(nullptr);
    PreparingBackend backend;
    {
        TexturePreloader preloader(textures, 2);
        bool done = false;
        // Bounds the polling, so a preloader that never finishes fails the test instead of hanging
        // it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::size_t before = backend.prepared.size();
            done = preloader.uploadNext(backend);
            EXPECT_LE(backend.prepared.size(), before + 1);
        }
        EXPECT_TRUE(done);
    }
    ASSERT_EQ(backend.prepared.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::count(backend.prepared.begin(), backend.prepared.end(), textures[i].get()),
                  1);
    textures.clear();
    cache.removeAllTextures();
    AutoreleasePool::current().drain();
}

TEST(TexturePreloader, WaitsForNoDecodeAndFinishesTheOneUnderWayWhenItGoes) {
    std::promise<void> release, start;
    std::shared_future<void> released = release.get_future().share();
    std::future<void> started = start.get_future();
    // The shared future is copied into the decoder, but start is captured by reference and has to
    // outlive it. A second decode would throw, because a promise can be set only once.
    RefPtr<Texture> slow = Texture::createDecodedOnFirstUse(2, 2, [released, &start] {
        start.set_value();
        released.wait();
        Image image;
        image.width = image.height = 2;
        image.rgba.assign(16, 7);
        return std::optional<Image>(std::move(image));
    });
    PreparingBackend backend;
    {
        TexturePreloader preloader({slow}, 1);
        // Ensures the decode has begun, so the next call meets a picture in work and not one still
        // queued.
        started.wait();
        // The worker holds the only picture: nothing can be uploaded yet, and nothing blocks.
        EXPECT_FALSE(preloader.uploadNext(backend));
        EXPECT_TRUE(backend.prepared.empty());
        // Must come before the scope ends: the destructor waits for the running decode, which
        // itself waits for this.
        release.set_value();
    }
    EXPECT_TRUE(slow->isDecoded());
    EXPECT_EQ(slow->getImage()->rgba[0], 7);
    slow = nullptr;
    AutoreleasePool::current().drain();
}
