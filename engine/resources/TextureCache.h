#pragma once

// Loads each picture once; textures are kept until removed by key.

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture.h"

namespace eng {

class TextureCache {
  public:
    static TextureCache& getInstance();

    // Looks the file up through FileUtils; null (logged once per name) when it is missing or
    // cannot be decoded.
    Texture* addImage(const std::string& filename);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

  private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, bool> reportedMissing_;
};

}  // namespace eng
