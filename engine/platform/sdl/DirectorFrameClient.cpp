#include "engine/platform/sdl/DirectorFrameClient.h"

#include "engine/director/Director.h"
#include "engine/platform/sdl/RunLoop.h"

namespace eng::sdl {

DirectorFrameClient::DirectorFrameClient(Application& app) {
    Director::getInstance().setApplication(&app);
}

void DirectorFrameClient::attachRenderBackend(RenderBackend* render) {
    Director::getInstance().setRenderBackend(render);
}

Size DirectorFrameClient::setFrameSize(Size areaPixels) {
    Director& director = Director::getInstance();
    director.setFrameSize(areaPixels);
    return director.getWinSize();
}

InputQueue& DirectorFrameClient::getInputQueue() {
    return Director::getInstance().getInputQueue();
}

void DirectorFrameClient::runFrame(float dt) {
    Director::getInstance().mainLoop(dt);
}

bool DirectorFrameClient::isAnimationRunning() const {
    return Director::getInstance().isAnimationRunning();
}

void DirectorFrameClient::redraw() {
    Director::getInstance().drawScene();
}

int run(Application& app, const Options& options) {
    DirectorFrameClient client(app);
    return run(app, options, client);
}

}  // namespace eng::sdl
