/*
 * Puts the global director into a known headless state and steps it by hand. Time moves only
 * through advanceFrames(), which passes one fixed clock step per frame to the main loop; scenes,
 * touches and waits all go through it. Because the director and the caches are shared by the
 * process, harnesses alive at the same time would disturb each other.
 */
#include "engine/platform/headless/TestHarness.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/platform/headless/SoftwareRenderBackend.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"

namespace eng {

void TestHarness::resetEngine() {
    Director::getInstance().reset();
    SpriteFrameCache::getInstance().removeAllSpriteFrames();
    SpriteFrameCache::getInstance().setMissHandler({});
    TextureCache::getInstance().removeAllTextures();
}

// Resets first, so that the settings below are applied on top of the reset state. The 640 x 960
// frame over 320 x 480 points gives 2 pixels per point, matching the content scale.
TestHarness::TestHarness() {
    resetEngine();
    Director& d = Director::getInstance();
    d.setTargetPlatform(TargetPlatform::Headless);
    d.setContentScaleFactor(2.0f);
    d.setFrameSize({640, 960});
    d.setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
    // The director gets the address of a member, so the harness must outlive its use there.
    d.setRenderBackend(&backend_);
}

TestHarness::~TestHarness() {
    // Runs before the members are destroyed, so backend_ still exists during the reset.
    resetEngine();
}

Director& TestHarness::director() {
    return Director::getInstance();
}

void TestHarness::runScene(Scene* scene) {
    Director& d = Director::getInstance();
    if (d.getRunningScene())
        d.replaceScene(scene);
    else
        d.runWithScene(scene);
    advanceFrames(1);
}

void TestHarness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance().mainLoop(clock_.tick());
}

void TestHarness::advanceSeconds(float seconds) {
    // At 1/60 s a step, 0.1 s gives 6 frames, while 0.004 s rounds to none and nothing runs.
    advanceFrames(clock_.framesIn(seconds));
}

void TestHarness::touchBegan(int id, Vec2 point) {
    Director::getInstance().getInputQueue().push(TouchPhase::Began, id, point);
    advanceFrames(1);
}

void TestHarness::touchMoved(int id, Vec2 point) {
    Director::getInstance().getInputQueue().push(TouchPhase::Moved, id, point);
    advanceFrames(1);
}

void TestHarness::touchEnded(int id, Vec2 point) {
    Director::getInstance().getInputQueue().push(TouchPhase::Ended, id, point);
    advanceFrames(1);
}

void TestHarness::touchCancelled(int id, Vec2 point) {
    Director::getInstance().getInputQueue().push(TouchPhase::Cancelled, id, point);
    advanceFrames(1);
}

void TestHarness::tap(Vec2 point, int id) {
    touchBegan(id, point);
    touchEnded(id, point);
}

void TestHarness::drag(Vec2 from, Vec2 to, int moves, int id) {
    touchBegan(id, from);
    // Two moves from (0, 0) to (10, 0) go to (5, 0) and (10, 0), four frames in all with down and
    // up. With zero moves the loop is skipped, so the division by moves never happens.
    for (int i = 1; i <= moves; ++i)
        touchMoved(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    touchEnded(id, to);
}

std::optional<Image> TestHarness::renderScreenshot() {
    Director& d = Director::getInstance();
    RenderBackend* previous = d.getRenderBackend();
    SoftwareRenderBackend software;
    d.setRenderBackend(&software);
    d.drawScene();
    // The previous backend must be back in place before `software` goes out of scope, or the
    // director would keep a dangling pointer. The recording backend does not see this extra draw.
    d.setRenderBackend(previous);
    return software.readPixels();
}

bool TestHarness::saveScreenshot(const std::string& path) {
    const std::optional<Image> image = renderScreenshot();
    return image && writePng(*image, path);
}

Texture* TestHarness::makeTexture(int widthPixels, int heightPixels, Color4B color) {
    auto image = std::make_shared<Image>();
    image->width = widthPixels;
    image->height = heightPixels;
    // Widened before multiplying, so that large sizes do not overflow int.
    image->rgba.resize(static_cast<std::size_t>(widthPixels) * heightPixels * 4);
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        image->rgba[i] = color.r;
        image->rgba[i + 1] = color.g;
        image->rgba[i + 2] = color.b;
        image->rgba[i + 3] = color.a;
    }
    return Texture::create(std::move(image));
}

}  // namespace eng
