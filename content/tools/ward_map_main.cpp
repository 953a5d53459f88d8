// ward_map DESIGN.ward TILESET.tsx OUT.tmx: compiles a stage design into a Tiled map.
// Exit 0 when written, 1 when the design has errors (each printed as file:line: message),
// 2 on bad usage or unreadable files.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "WardMap.h"
#include "WardTmx.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ward_map DESIGN.ward TILESET.tsx OUT.tmx\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string tilesetError;
    const auto tiles = ward::Tileset::load(argv[2], tilesetError);
    if (!tiles) {
        std::cerr << tilesetError << "\n";
        return 2;
    }
    std::vector<ward::Error> errors;
    std::optional<std::string> tmx;
    if (const auto design = ward::parseDesign(argv[1], text.str(), errors))
        tmx = ward::writeTmx(*design, *tiles, errors);
    for (const ward::Error& e : errors) std::cerr << e.text() << "\n";
    if (!tmx)
        return 1;
    const std::string tmp = std::string(argv[3]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << *tmx;
        if (!out) {
            std::cerr << tmp << ": cannot write\n";
            return 2;
        }
    }
    if (std::rename(tmp.c_str(), argv[3]) != 0) {
        std::cerr << argv[3] << ": cannot write\n";
        return 2;
    }
    return 0;
}
