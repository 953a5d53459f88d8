/*
 * Passes the run loop's calls on to the single Director instance. The client holds no state of its
 * own, so a second client would drive the same director.
 */
#include "engine/platform/sdl/DirectorFrameClient.h"

#include "engine/director/Director.h"
#include "engine/platform/sdl/RunLoop.h"

namespace eng::sdl {

DirectorFrameClient::DirectorFrameClient(Application& app) {
    // The director gets a pointer to the caller's object here, before the run loop can ask for a
    // frame.
    Director::getInstance().setApplication(&app);
}

void DirectorFrameClient::attachRenderBackend(RenderBackend* render) {
    Director::getInstance().setRenderBackend(render);
}

Size DirectorFrameClient::setFrameSize(Size areaPixels) {
    Director& director = Director::getInstance();
    director.setFrameSize(areaPixels);
    // Asked for after the new area is set, so the returned design size belongs to that area.
    return director.getWinSize();
}

InputQueue& DirectorFrameClient::getInputQueue() {
    return Director::getInstance().getInputQueue();
}

void DirectorFrameClient::runFrame(float dt) {
    Director::getInstance().mainLoop(dt);
}

void DirectorFrameClient::runFrameUndrawn(float dt) {
    Director::getInstance().mainLoop(dt, false);
}

bool DirectorFrameClient::isAnimationRunning() const {
    return Director::getInstance().isAnimationRunning();
}

void DirectorFrameClient::redraw() {
    Director::getInstance().drawScene();
}

int run(Application& app, const Options& options, const FrameHooks& hooks) {
    DirectorFrameClient client(app);
    return run(app, options, client, hooks);
}

}  // namespace eng::sdl
