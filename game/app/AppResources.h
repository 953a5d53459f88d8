#pragma once

// What the application sets up before the first screen.

#include <array>

namespace app_resources {

inline constexpr std::array<const char*, 5> kSearchPaths{"particle", "images", "data", "fonts",
                                                         "sounds"};
// In this order: the play scene's track first, so the title's is the most recent.
inline constexpr std::array<const char*, 2> kPreloadedMusic{"BGM_InGame.mp3", "BGM_Title.mp3"};
inline constexpr const char* kPreloadedEffect = "SE_Button.mp3";
inline constexpr std::array<const char*, 7> kSharedAtlases{
    "main_gameimage_1.plist", "main_gameimage_2.plist", "main_gameimage_3.plist",
    "main_gameimage_4.plist", "main_gameimage_5.plist", "title_gameimage.plist",
    "help_gameimage.plist"};

// The tileset every stage's map names, read while the stages are chosen.
inline constexpr const char* kStageTileset = "midnight_ward.tsx";

// The stage label of the play scene and the best-score label of the title screen.
inline constexpr const char* kMainFont = "fonts/main_font_stage-export.fnt";

}  // namespace app_resources
