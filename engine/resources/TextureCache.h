#pragma once

// Loads each picture once; textures are kept until removed by key. Textures loaded from
// files are keyed by their full path, so a short name ("title.png") and the full path a
// loader resolved find the same texture.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture.h"

namespace eng {

class TextureCache {
  public:
    static TextureCache& getInstance();

    // Looks the file up through FileUtils; null (logged once per name) when it is missing or
    // cannot be decoded.
    Texture* addImage(const std::string& filename);
    // A picture that did not come from a file (embedded particle data, generated masks);
    // replaces any texture under the same key.
    Texture* addImage(const std::string& key, Image image);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

  private:
    // The key a name is stored under: its full path when the file exists, else the name.
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    // Names already found, by their full paths, while the search paths stay as they were.
    std::unordered_map<std::string, std::string> resolved_;
    std::uint64_t resolvedGeneration_ = 0;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
