#include <gtest/gtest.h>

#include "engine/platform/sdl/WindowPlacement.h"

using namespace eng::sdl;

TEST(WindowPlacement, FileTextRoundTripsAndRejectsNonsense) {
    const WindowPlacement p{-20, 35, 640, 960};
    EXPECT_EQ(parseWindowPlacement(formatWindowPlacement(p)), p);
    EXPECT_FALSE(parseWindowPlacement(""));
    EXPECT_FALSE(parseWindowPlacement("10 20 640"));
    EXPECT_FALSE(parseWindowPlacement("a b c d"));
    EXPECT_FALSE(parseWindowPlacement("0 0 0 960"));
    EXPECT_FALSE(parseWindowPlacement("0 0 640 99999"));
    // An edited file must not make the on-screen check overflow.
    EXPECT_FALSE(parseWindowPlacement("2147483000 0 640 960"));
    EXPECT_FALSE(parseWindowPlacement("0 -2147483000 640 960"));
}

TEST(WindowPlacement, RememberedWindowMustStillBeOnAScreen) {
    const std::vector<SDL_Rect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_TRUE(isPlacementOnScreen({100, 50, 640, 960}, displays));
    EXPECT_TRUE(isPlacementOnScreen({2000, 20, 640, 960}, displays));  // second screen
    // Half off the left edge is fine while the title bar can be grabbed.
    EXPECT_TRUE(isPlacementOnScreen({-500, 10, 640, 960}, displays));
    EXPECT_FALSE(isPlacementOnScreen({-600, 10, 640, 960}, displays));
    // A screen that is gone (was to the right of the second one).
    EXPECT_FALSE(isPlacementOnScreen({3300, 10, 640, 960}, displays));
    // Title bar above the top or at the very bottom.
    EXPECT_FALSE(isPlacementOnScreen({100, -40, 640, 960}, displays));
    EXPECT_FALSE(isPlacementOnScreen({100, 1070, 640, 400}, displays));
    // Larger than every screen.
    EXPECT_FALSE(isPlacementOnScreen({0, 0, 640, 1100}, displays));
    EXPECT_FALSE(isPlacementOnScreen({0, 0, 640, 960}, {}));
}

TEST(WindowPlacement, DefaultSizeIs640By960ShrunkToFitTheScreen) {
    const SDL_Rect big{0, 0, 2560, 1440};
    EXPECT_EQ(defaultWindowSize(0.0f, big).x, 640);
    EXPECT_EQ(defaultWindowSize(0.0f, big).y, 960);
    const SDL_Point laptop = defaultWindowSize(0.0f, SDL_Rect{0, 0, 1366, 738});
    EXPECT_LE(laptop.y, 738 - 24);
    EXPECT_NEAR(static_cast<float>(laptop.y) / laptop.x, 1.5f, 0.01f);
    // An explicit scale is taken as asked.
    const SDL_Point half = defaultWindowSize(0.5f, SDL_Rect{0, 0, 100, 100});
    EXPECT_EQ(half.x, 320);
    EXPECT_EQ(half.y, 480);
    // No display information: the plain default.
    EXPECT_EQ(defaultWindowSize(0.0f, SDL_Rect{}).y, 960);
}

TEST(WindowPlacement, ANewWindowIsCentredWithItsTitleBarInTheUsableArea) {
    // A laptop with a 27-pixel panel at the top.
    const SDL_Rect usable{0, 27, 1366, 741};
    const SDL_Point size = defaultWindowSize(0.0f, usable);
    const SDL_Point at = defaultWindowPosition(size, usable);
    EXPECT_EQ(at.x, (1366 - size.x) / 2);
    EXPECT_GE(at.y - 24, usable.y);                 // the title bar clears the panel
    EXPECT_LE(at.y + size.y, usable.y + usable.h);  // and the bottom edge is on screen
    // Nothing known about the screen: SDL centres it.
    EXPECT_EQ(defaultWindowPosition(size, SDL_Rect{}).x, SDL_WINDOWPOS_CENTERED);
}
