// Each test runs in its own process (gtest discovery), so each sees a fresh singleton.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "game/collision/CollisionManager.h"
#include "tests/game/collision/MaskPictures.h"

namespace {

using collision_test::PictureFolder;
using collision_test::pictureWithAlpha;

// Each picture has a width equal to its number, so the width read back shows which file a name was
// matched to.
TEST(CollisionManagerTest, LoadsTheThreeMouthMasksOnceByName) {
    PictureFolder folder;
    folder.write("main_mouth_3 copy.png", pictureWithAlpha(3, 1, {0, 0, 0}));
    folder.write("main_mouth_2 copy.png", pictureWithAlpha(2, 1, {0, 0}));
    folder.write("main_mouth_1 copy.png", pictureWithAlpha(1, 1, {0}));
    // The root must be set before the first getInstance(), because that call loads the pictures
    // and later calls do not load them again.
    eng::FileUtils::getInstance().setResourceRoot(folder.path());

    CollisionManager* manager = CollisionManager::getInstance();
    ASSERT_NE(manager, nullptr);
    eng::AutoreleasePool::current().drain();  // the manager's references keep the masks
    EXPECT_EQ(manager->getCollisionArray().size(), 3u);
    CollisionData* mouth3 = manager->getCollisionData("mouth3");
    ASSERT_NE(mouth3, nullptr);
    EXPECT_EQ(mouth3->getWidth(), 3);
    EXPECT_EQ(manager->getCollisionData("mouth2")->getWidth(), 2);
    EXPECT_EQ(manager->getCollisionData("mouth1")->getWidth(), 1);
    // An unknown name gives a null pointer, not an empty mask.
    EXPECT_EQ(manager->getCollisionData("mouth4"), nullptr);

    // A second call neither rebuilds nor rereads the pictures.
    folder.write("main_mouth_3 copy.png", pictureWithAlpha(5, 1, {0, 0, 0, 0, 0}));
    EXPECT_EQ(CollisionManager::getInstance(), manager);
    // A reread would show as a width of 5, and a rebuild as another pointer.
    EXPECT_EQ(manager->getCollisionData("mouth3"), mouth3);
    EXPECT_EQ(mouth3->getWidth(), 3);
}

TEST(CollisionManagerTest, MissingPicturesGiveMasksThatNeverCollide) {
    PictureFolder folder;
    // The folder is left empty, so all three pictures are absent when the manager is first built.
    eng::FileUtils::getInstance().setResourceRoot(folder.path());
    CollisionData* mask = CollisionManager::getInstance()->getCollisionData("mouth3");
    // A known name whose picture is absent still gives a mask, of width 0, unlike an unknown name,
    // so callers can query it without a null check.
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getWidth(), 0);
    EXPECT_FALSE(mask->haveCollisionAtCoord(0, 0));
}

}  // namespace
