#pragma once

// A stage map written as text: grids of characters for the walls, floor and props, the rooms
// and the thunder floor, and a list of object groups in cell coordinates. It compiles to a
// Tiled map (WardTmx.h), so a corridor or a sensor is moved in one place that reads like the
// stage itself. The format is described in content/maps/README.md.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ward {

// One symbol of a grid: the tile it draws and the floor that lies under it.
struct Symbol {
    std::string img;                            // prop or door name; empty for plain cells
    std::map<std::string, std::string> extras;  // tile properties besides "img"
    bool onWall = false;                        // the cell under the prop is a wall
};

// An object of a group; rectangles and points are in cells, row 0 at the top.
struct Object {
    std::string name;
    double col = 0, row = 0;  // upper-left corner of a rectangle, or the point itself
    double w = 0, h = 0;      // 0 x 0 is a point, placed at the centre of its cell
    std::map<std::string, std::string> properties;
    int line = 0;
};

struct Group {
    std::string name;
    std::map<std::string, std::string> properties;
    std::vector<Object> objects;
    int line = 0;
};

struct Grid {
    std::vector<std::string> rows;
    std::vector<int> rowLines;                      // line of each row in the design
    std::map<std::string, std::string> properties;  // layer properties (thunder)
    int line = 0;
};

struct Design {
    std::string file;
    int seed = 1;
    Grid cells;  // walls, floor and props
    std::vector<Grid> rooms;
    std::optional<Grid> thunder;
    std::map<char, Symbol> legend;
    std::vector<Group> groups;

    int width() const;
    int height() const;
};

struct Error {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;
};

// The built-in symbols every map may use; a map's own legend adds to them or replaces them.
const std::map<char, Symbol>& builtinLegend();

// Parses a design; on failure returns nothing and fills `errors` with every problem found.
std::optional<Design> parseDesign(const std::string& file, const std::string& text,
                                  std::vector<Error>& errors);

}  // namespace ward
