/*
 * Finds or loads textures by name, storing those from files under their full path. addImage()
 * tries the name as a key, then a remembered path, then a fresh lookup, and touches the file only
 * when all three fail. A file with a readable PNG header becomes a texture that opens itself
 * later; others are decoded at once. Failures are not remembered, so each request tries again,
 * though the warning appears once per name.
 */
#include "engine/resources/TextureCache.h"

#include <fstream>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PngSlicedPicture.h"

namespace eng {

namespace {
std::optional<PictureSize> pngSizeOfFile(const std::string& path) {
    // A PNG starts with an 8-byte signature, 8 bytes of chunk length and type, then 4 each for
    // width and height: 24 in all. A shorter file gives no size.
    std::uint8_t header[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    return readPngSize(header, sizeof header);
}

// Runs when the pixels are first needed, perhaps long after addImage(), so the file may be gone by
// then; the empty result leaves the texture blank.
Texture::Opened openPicture(const std::string& path) {
    std::optional<ByteBuffer> bytes = readWholeFile(path);
    if (!bytes) {
        ENG_LOG_WARN("image", "cannot open %s", path.c_str());
        return {};
    }
    if (std::unique_ptr<PngSlicedPicture> slices = PngSlicedPicture::open(*bytes, path))
        return {std::move(slices), std::nullopt};
    std::optional<Image> whole = decodeImage(bytes->data(), bytes->size(), path);
    return {nullptr, std::move(whole)};
}
}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

std::string TextureCache::keyFor(const std::string& name) const {
    // Exact keys come first because a picture added from memory need not have a file to resolve.
    if (textures_.count(name))
        return name;
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture* TextureCache::addImage(const std::string& filename) {
    if (auto it = textures_.find(filename); it != textures_.end())
        return it->second.get();
    const FileUtils& files = FileUtils::getInstance();
    // Remembered paths hold for one lookup generation; after a change the same name may lead to
    // another file. Loaded textures stay.
    if (files.getLookupGeneration() != resolvedGeneration_) {
        resolved_.clear();
        resolvedGeneration_ = files.getLookupGeneration();
    }
    // Resolving a name walks the search paths and follows links: a stage asks for the same
    // few names once per actor.
    if (auto known = resolved_.find(filename); known != resolved_.end()) {
        // The texture may have been removed since its path was remembered; the search then goes on
        // and loads it again.
        if (auto it = textures_.find(known->second); it != textures_.end())
            return it->second.get();
    }
    const std::string full = files.fullPathForFilename(filename);
    // A second name for a loaded file ends here and shares its texture. An empty path means not
    // found and must not match a key.
    if (auto it = textures_.find(full); !full.empty() && it != textures_.end()) {
        resolved_[filename] = full;
        return it->second.get();
    }
    Texture* texture = nullptr;
    if (!full.empty()) {
        // A PNG damaged beyond its header still yields a texture here; the damage shows when its
        // pixels are decoded.
        if (const auto size = pngSizeOfFile(full)) {
            // Most pictures are not drawn in the first frames (and never in an undrawn headless
            // run): only their size is read now, the file itself when the pixels are needed,
            // and of a picture in slices only the rows drawn.
            texture = Texture::createOpenedOnFirstUse(
                size->width, size->height, [full] { return openPicture(full); }, full);
        } else if (auto data = FileUtils::getInstance().getDataFromFile(full)) {
            if (auto image = decodeImage(data->data(), data->size(), filename))
                texture = Texture::create(std::make_shared<const Image>(std::move(*image)), full);
        }
    }
    if (!texture) {
        if (reportedMissing_.insert(filename).second)
            ENG_LOG_WARN("texture", "missing or undecodable picture: %s", filename.c_str());
        return nullptr;
    }
    textures_[full] = texture;
    resolved_[filename] = full;
    return texture;
}

Texture* TextureCache::addImage(const std::string& key, Image image) {
    Texture* texture = Texture::create(std::make_shared<const Image>(std::move(image)), key);
    // The map lets go of any earlier texture under this key.
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // Either the short name or the full path works, and an unknown name changes nothing.
    textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    // resolved_ may stay, since addImage() checks that a remembered path still has a texture
    // before using it.
    textures_.clear();
}

}  // namespace eng
