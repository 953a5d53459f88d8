#pragma once

// Every picture the game loads is declared here once: atlas frames with their size in points
// (drawn at content scale 2) and loose files with their size in pixels.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

// Drawing callbacks work in points, y down, origin at the picture's top-left corner.
using DrawFn = std::function<void(cairo_t*)>;

inline constexpr double kContentScale = 2.0;

struct FrameSpec {
    std::string atlas;  // plist path without extension, e.g. "loading/main_gameimage_loading"
    std::string name;   // frame name, e.g. "main_player_1.png"
    double w = 0;       // points
    double h = 0;
    DrawFn draw;
};

struct FileSpec {
    std::string path;  // under the resource root, e.g. "images/triangle.png"
    int wPx = 0;
    int hPx = 0;
    double scale = kContentScale;  // pixels per drawing unit
    DrawFn draw;
};

class Registry {
  public:
    void frame(const std::string& atlas, const std::string& name, double w, double h, DrawFn fn) {
        frames_.push_back({atlas, name, w, h, std::move(fn)});
    }
    void file(const std::string& path, int wPx, int hPx, double scale, DrawFn fn) {
        files_.push_back({path, wPx, hPx, scale, std::move(fn)});
    }
    const std::vector<FrameSpec>& frames() const { return frames_; }
    const std::vector<FileSpec>& files() const { return files_; }

  private:
    std::vector<FrameSpec> frames_;
    std::vector<FileSpec> files_;
};

// The atlases, by the names the game loads.
namespace atlas {
inline const std::string kMain1 = "main_gameimage_1";
inline const std::string kMain2 = "main_gameimage_2";
inline const std::string kMain3 = "main_gameimage_3";
inline const std::string kMain4 = "main_gameimage_4";
inline const std::string kMain5 = "main_gameimage_5";
inline const std::string kTitle = "title_gameimage";
inline const std::string kHelp = "help_gameimage";
inline const std::string kSelect = "main_gameimage_select";
inline const std::string kEnding = "ending_gameimage";
inline const std::string kEnding1 = "ending_gameimage1";
inline const std::string kLoading = "loading/main_gameimage_loading";
}  // namespace atlas

// One registration function per family of pictures.
void addPlayer(Registry& r);
void addFurniture(Registry& r);
void addScareProps(Registry& r);
void addLighting(Registry& r);
void addDoorsAndItems(Registry& r);
void addEffects(Registry& r);
void addHud(Registry& r);
void addEnemies(Registry& r);
void addCutIns(Registry& r);
void addTitleScreen(Registry& r);
void addHelpScreen(Registry& r);
void addSelectScreen(Registry& r);
void addResultScreen(Registry& r);
void addEndingScreen(Registry& r);
void addLoadingScreen(Registry& r);
void addLooseFiles(Registry& r);

inline void addEverything(Registry& r) {
    addPlayer(r);
    addFurniture(r);
    addScareProps(r);
    addLighting(r);
    addDoorsAndItems(r);
    addEffects(r);
    addHud(r);
    addEnemies(r);
    addCutIns(r);
    addTitleScreen(r);
    addHelpScreen(r);
    addSelectScreen(r);
    addResultScreen(r);
    addEndingScreen(r);
    addLoadingScreen(r);
    addLooseFiles(r);
}

}  // namespace art
