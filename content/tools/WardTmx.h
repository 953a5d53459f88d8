#pragma once

// Compiles a text design (WardMap.h) into a Tiled map over the shared tileset. Tiles are
// found in the tileset file by what they are (the label the tileset writes beside each tile,
// or a prop's "img" and its other properties), so the tileset stays the one table of tiles.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WardMap.h"

namespace ward {

class Tileset {
  public:
    // Reads a .tsx written by the art build; nothing on a missing or broken file.
    static std::optional<Tileset> load(const std::string& path, std::string& error);

    std::string source;  // file name the map refers to, beside the map
    int tileSize = 64;   // pixels

    // Local tile id of a labelled plain tile ("floor", "wall face", "room darkness", ...).
    std::optional<int> labelled(const std::string& label) const;
    // Local tile id of the prop or door `img` with exactly these other properties.
    std::optional<int> prop(const std::string& img,
                            const std::map<std::string, std::string>& extras) const;

  private:
    std::map<std::string, int> labels_;
    std::vector<std::pair<std::map<std::string, std::string>, int>> props_;
};

// The whole map file as text; errors name the design's file and line.
std::optional<std::string> writeTmx(const Design& design, const Tileset& tiles,
                                    std::vector<Error>& errors);

}  // namespace ward
