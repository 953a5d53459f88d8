/*
 * Turns a string into child sprites cut from the pages of a bitmap font. init loads the font once
 * and keeps it; init and setString then both go through rebuild, which throws the old glyphs away
 * and lays the text out again. The layout is measured in texture pixels, so every length is
 * divided by the content scale factor before it reaches a node.
 */
#include "game/screens/BitmapLabel.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/BitmapTextLayout.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fontFile) {
    return eng::createAndInit<BitmapLabel>(text, fontFile);
}

bool BitmapLabel::init(const std::string& text, const std::string& fontFile) {
    eng::BitmapFontResult loaded = eng::loadBitmapFont(fontFile);
    if (!loaded.ok) {
        ENG_LOG_WARN("screens", "%s", loaded.error.c_str());
        return false;
    }
    // The font must be in place before rebuild runs, since rebuild dereferences it without a
    // check.
    font_ = std::make_shared<const eng::BitmapFontConfig>(std::move(loaded.config));
    setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    text_ = text;
    rebuild();
    return true;
}

void BitmapLabel::setString(const std::string& text) {
    // An unchanged text returns early, which spares callers that set the same string every frame a
    // full rebuild of the sprites.
    if (text == text_)
        return;
    text_ = text;
    rebuild();
}

void BitmapLabel::rebuild() {
    removeAllChildren();
    const float scale = eng::Director::getInstance().getContentScaleFactor();
    const eng::BitmapTextLayout layout = eng::layoutBitmapText(*font_, text_);
    // The size comes from the whole layout, so a glyph skipped below still keeps its room. At
    // scale 2, a layout 120 pixels wide gives a width of 60.
    setContentSize({layout.size.width / scale, layout.size.height / scale});
    for (const eng::BitmapGlyphQuad& glyph : layout.glyphs) {
        // A glyph may name a page the font does not have; the negative test comes first because
        // the cast would turn -1 into a huge index.
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= font_->pages.size())
            continue;
        eng::Texture* page = eng::TextureCache::getInstance().addImage(font_->pages[glyph.page]);
        // Glyphs with no area, such as a blank, need no sprite.
        if (!page || glyph.source.size.width <= 0 || glyph.source.size.height <= 0)
            continue;
        const eng::Rect source{glyph.source.origin.x / scale, glyph.source.origin.y / scale,
                               glyph.source.size.width / scale, glyph.source.size.height / scale};
        eng::Sprite* sprite = eng::Sprite::createWithTexture(page, source);
        if (!sprite)
            continue;
        // Sprites are placed by the middle of their destination rectangle, not by its corner.
        sprite->setPosition(glyph.destination.getMidX() / scale,
                            glyph.destination.getMidY() / scale);
        addChild(sprite);
    }
}
