/*
 * Turns a string into either glyph quads from a bitmap font or one texture holding the whole
 * rasterised text, and draws whichever is current. relayout chooses the mode by bitmapFont_, while
 * draw tests ttfTexture_ first, so each font setter has to clear the other mode's member. Text and
 * alignment changes go through relayout, which also renews the content size. Layout and raster
 * sizes are in pixels and are divided by the content scale to give points.
 */
#include "engine/nodes/Label.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TrueTypeText.h"
#include "engine/scene/RenderContext.h"

namespace eng {

namespace {
float contentScale() {
    return Director::getInstance().getContentScaleFactor();
}

// Fonts are read once and shared by every label that uses them.
std::shared_ptr<const BitmapFontConfig> bitmapFont(const std::string& fntFile) {
    static std::unordered_map<std::string, std::shared_ptr<const BitmapFontConfig>> fonts;
    if (auto it = fonts.find(fntFile); it != fonts.end())
        return it->second;
    BitmapFontResult result = loadBitmapFont(fntFile);
    // A failed load is not stored, so the next request for the same file tries again.
    if (!result.ok) {
        ENG_LOG_WARN("label", "%s", result.error.c_str());
        return nullptr;
    }
    auto font = std::make_shared<const BitmapFontConfig>(std::move(result.config));
    fonts[fntFile] = font;
    return font;
}

// Logs each pair of font and code point once per run, because every relayout of the same text
// would otherwise repeat the warning.
void reportMissingGlyphs(const std::string& font, const std::vector<std::uint32_t>& missing) {
    static std::set<std::pair<std::string, std::uint32_t>> reported;
    for (std::uint32_t cp : missing) {
        if (reported.insert({font, cp}).second)
            ENG_LOG_WARN("label", "font %s has no glyph U+%04X", font.c_str(), cp);
    }
}

std::optional<Image> rasterise(const std::string& text, const TTFConfig& config,
                               TextHAlignment alignment) {
    TrueTypeTextStyle style;
    style.fontFile = config.fontFilePath;
    // Points become whole pixels, rounded to the nearest: 12.5 points at scale 1.5 is 18.75, and
    // adding 0.5 before the cast gives 19.
    style.pixelSize = static_cast<int>(config.fontSize * contentScale() + 0.5f);
    style.alignment = alignment;
    return renderTrueTypeText(text, style);
}
}  // namespace

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment alignment) {
    Label* label = createAndInit<Label>();
    // Text and alignment go in before the font, because setting the font lays the text out at
    // once.
    label->text_ = text;
    label->alignment_ = alignment;
    return label->setBMFontFilePath(fntFile) ? label : nullptr;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment alignment) {
    Label* label = createAndInit<Label>();
    label->text_ = text;
    label->alignment_ = alignment;
    return label->setTTFConfig(config) ? label : nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWithTTF(TTFConfig{fontFile, fontSize}, text);
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    relayout();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // Rasterising comes before any member changes, so a failure can return with the label
    // untouched.
    auto image = rasterise(text_, config, alignment_);
    if (!image)
        return false;
    ttfConfig_ = config;
    bitmapFont_.reset();
    bmFontFile_.clear();
    layout_ = {};
    // Read here because *image is moved from on the next line.
    const Size size(static_cast<float>(image->width), static_cast<float>(image->height));
    ttfTexture_ = Texture::create(std::make_shared<const Image>(std::move(*image)));
    setContentSize(size / contentScale());
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    auto font = bitmapFont(fntFile);
    if (!font)
        return false;
    bitmapFont_ = std::move(font);
    bmFontFile_ = fntFile;
    // draw would keep showing the old texture if this were left set. ttfConfig_ may stay, since
    // relayout looks at bitmapFont_ first.
    ttfTexture_.reset();
    relayout();
    return true;
}

void Label::relayout() {
    if (bitmapFont_) {
        layout_ = layoutBitmapText(*bitmapFont_, text_, alignment_);
        reportMissingGlyphs(bmFontFile_, layout_.missing);
        setContentSize(layout_.size / contentScale());
    } else if (!ttfConfig_.fontFilePath.empty()) {
        // The argument is the member itself, so the assignment inside changes nothing; the call is
        // made for the new raster and content size.
        setTTFConfig(ttfConfig_);
    }
}

void Label::draw(RenderContext& context, const AffineTransform& nodeToWorld) {
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    const float scale = contentScale();
    auto corners = [&](const Rect& q, const Vec2(&uv)[4], Vertex(&out)[4]) {
        // Corners run bottom-left, bottom-right, top-left, top-right, and the uv arrays below must
        // keep the same order.
        out[0] = {nodeToWorld.apply(Vec2{q.getMinX(), q.getMinY()}), uv[0], tint};
        out[1] = {nodeToWorld.apply(Vec2{q.getMaxX(), q.getMinY()}), uv[1], tint};
        out[2] = {nodeToWorld.apply(Vec2{q.getMinX(), q.getMaxY()}), uv[2], tint};
        out[3] = {nodeToWorld.apply(Vec2{q.getMaxX(), q.getMaxY()}), uv[3], tint};
    };
    if (ttfTexture_) {
        const Rect q(Vec2::ZERO, getContentSize());
        if (q.size.width <= 0 || !context.isVisible(nodeToWorld.apply(q)))
            return;
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        Vertex v[4];
        corners(q, uv, v);
        context.drawQuad(ttfTexture_.get(), v, BlendMode::Alpha);
        return;
    }
    if (!bitmapFont_)
        return;
    QuadBatch& batch = batch_;
    for (const BitmapGlyphQuad& g : layout_.glyphs) {
        // A glyph whose page lies outside the font's list is skipped, and the rest of the text is
        // still drawn.
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= bitmapFont_->pages.size())
            continue;
        Texture* page = TextureCache::getInstance().addImage(bitmapFont_->pages[g.page]);
        // Besides a missing texture, this keeps zero sizes out of the divisions below.
        if (!page || page->getPixelsWide() <= 0 || page->getPixelsHigh() <= 0)
            continue;
        const float w = static_cast<float>(page->getPixelsWide());
        const float h = static_cast<float>(page->getPixelsHigh());
        const Rect& s = g.source;
        // Source rectangles count pixels down from the top of the page, so getMaxY is the glyph's
        // lower edge. On a page 256 high, a glyph at y 32 with height 16 gets v = 0.1875 at its
        // bottom and 0.125 at its top.
        const Vec2 uv[4] = {{s.getMinX() / w, s.getMaxY() / h},
                            {s.getMaxX() / w, s.getMaxY() / h},
                            {s.getMinX() / w, s.getMinY() / h},
                            {s.getMaxX() / w, s.getMinY() / h}};
        const Rect q(g.destination.origin / scale, g.destination.size / scale);
        Vertex v[4];
        corners(q, uv, v);
        batch.add(page, v);
    }
    batch.flush(context, BlendMode::Alpha);
}

}  // namespace eng
