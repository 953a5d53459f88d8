#pragma once

// The content manifest: one line per atlas, frame, loose file, map or tileset the game reads,
// tab-separated: kind, name, container, width px, height px, checks, rule.
//   atlas  <plist path>                  -                         -   -   -       why
//   frame  <frame name>  <plist path>                              w   h   checks  rule
//   file   <path>        -                                         w   h   checks  rule
//   map    <tmx path>    -                                         -   -   -       what
//   same   <copy path>   <built path>                              -   -   -       why
// Checks are ';'-separated: "cover=x,y,w,h" (points from the picture's lower-left corner: the
// rectangle lies inside the picture and is mostly drawn), "inside=x,y,w,h" (it only lies
// inside), "opaque" (every pixel solid),
// "maskof=<frame>" (a half-size mask that is solid only on the frame's dark opening).

#include <optional>
#include <string>
#include <vector>

namespace content {

struct ManifestEntry {
    std::string kind;
    std::string name;
    std::string container;
    int width = 0;
    int height = 0;
    std::vector<std::string> checks;
    std::string rule;
    int line = 0;
};

struct Manifest {
    std::vector<ManifestEntry> entries;
};

std::optional<Manifest> parseManifest(const std::string& text, std::string* error);
std::optional<Manifest> readManifest(const std::string& path, std::string* error);

}  // namespace content
