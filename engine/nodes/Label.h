#pragma once

// A text node in a bitmap font (AngelCode .fnt) or a TrueType font. Bitmap text is drawn
// glyph by glyph from the font's pages; TrueType text is rasterised into one texture at the
// content scale, again whenever the text or the font configuration changes. Colour and
// opacity come from the node. The content size is the text's size in points; the anchor
// starts at the centre.

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/resources/BitmapFontConfig.h"
#include "engine/resources/BitmapTextLayout.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

struct TTFConfig {
    std::string fontFilePath;  // looked up through FileUtils
    float fontSize = 12.0f;    // points
};

class Label : public Node {
  public:
    // Null (logged) when the font cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment alignment = TextHAlignment::Left);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize);

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    TextHAlignment getAlignment() const { return alignment_; }
    void setAlignment(TextHAlignment alignment);

    bool isTrueType() const { return !bitmapFont_; }
    // Switches the label to TrueType with this configuration; false when the font cannot be
    // opened (the label then keeps its previous look).
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    // Switches the label to this bitmap font; false when it cannot be read.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return bmFontFile_; }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld) override;

    Label();
    bool init() override { return Node::init(); }

  private:
    void relayout();

    std::string text_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::string bmFontFile_;
    std::shared_ptr<const BitmapFontConfig> bitmapFont_;  // null for TrueType
    BitmapTextLayout layout_;
    TTFConfig ttfConfig_;
    RefPtr<Texture> ttfTexture_;
    // Kept between frames so that drawing reuses its storage.
    QuadBatch batch_;
};

}  // namespace eng
