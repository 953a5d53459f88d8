#include "game/screens/StagePictures.h"

#include <string>
#include <vector>

#include "engine/platform/RenderBackend.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TexturePreloader.h"
#include "game/app/AppResources.h"

namespace stage_pictures {

std::unique_ptr<eng::TexturePreloader> startPreloading(const eng::RenderBackend* backend) {
    if (!backend || !backend->wantsTexturesAhead())
        return nullptr;
    // The shared atlases put off at start-up give their textures only once read.
    eng::SpriteFrameCache::getInstance().loadDeferredAtlases();
    std::vector<eng::RefPtr<eng::Texture>> textures;
    for (const std::string plist : app_resources::kSharedAtlases) {
        // The title's atlas belongs to the title screen alone; the help atlas is shown by the
        // stage's help overlay before play. Each texture is its plist's name as a PNG.
        if (plist.rfind("title_", 0) == 0)
            continue;
        const std::string png = plist.substr(0, plist.rfind('.')) + ".png";
        textures.emplace_back(eng::TextureCache::getInstance().getTextureForKey(png));
    }
    return std::make_unique<eng::TexturePreloader>(std::move(textures));
}

}  // namespace stage_pictures
