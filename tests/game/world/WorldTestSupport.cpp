/*
 * Points the shared FileUtils at the built content while a ContentEnvironment lives, and enters
 * worlds into a running scene. The old root and search paths are saved before they are overwritten
 * and put back by the destructor, so nested environments have to end in reverse order of creation.
 */
#include "WorldTestSupport.h"

#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"

namespace world_test {

ContentEnvironment::ContentEnvironment() {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    oldRoot_ = files.getResourceRoot();
    oldPaths_ = files.getSearchPaths();
    files.setResourceRoot(MW_CONTENT_ROOT);
    // Must come before the atlas loads below, which give bare file names.
    files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    // The stage atlases: props and player, the enemies, the mask.
    for (const char* atlas : {"main_gameimage_1.plist", "main_gameimage_2.plist",
                              "main_gameimage_3.plist", "main_gameimage_5.plist"})
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
}

ContentEnvironment::~ContentEnvironment() {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(oldRoot_);
    files.setSearchPaths(oldPaths_);
}

eng::Scene* runWorldInScene(eng::TestHarness& harness, GameWorldNode* world) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(world);
    harness.runScene(scene);
    return scene;
}

}  // namespace world_test
