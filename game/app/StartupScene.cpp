/*
 * Builds a still scene of a dark layer with the game's name rendered from a font as a picture in
 * its middle. The name hangs below the layer, not directly below the scene, so a lookup by tag has
 * to go through the layer.
 */
#include "game/app/StartupScene.h"

#include <memory>

#include "engine/director/Director.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TrueTypeText.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

eng::Scene* StartupScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* background = eng::LayerColor::create({12, 10, 24, 255});
    // The constant is passed twice, as drawing order and as tag; changing it changes both.
    scene->addChild(background, kBackgroundTag, kBackgroundTag);

    eng::TrueTypeTextStyle style;
    style.fontFile = "main_font.ttf";
    style.pixelSize = 56;
    style.alignment = eng::TextHAlignment::Center;
    // Without the font the screen stays plain dark.
    if (auto picture = eng::renderTrueTypeText(kGameName, style)) {
        // The rendered pixels are moved into the shared image, so `picture` must not be read after
        // this.
        auto* texture =
            eng::Texture::create(std::make_shared<eng::Image>(std::move(*picture)), "startup name");
        eng::Sprite* name = eng::Sprite::createWithTexture(texture);
        const eng::Size win = eng::Director::getInstance().getWinSize();
        name->setPosition(win.width * 0.5f, win.height * 0.5f);
        name->setColor({200, 40, 40});
        background->addChild(name, kNameTag, kNameTag);
    }
    return scene;
}
