#pragma once

// Text in a bitmap font, drawn as one sprite per glyph. Stands in for the engine's bitmap-font
// label, which does not exist yet. Colour and opacity cascade to the glyphs.

#include <memory>
#include <string>

#include "engine/resources/BitmapFontConfig.h"
#include "engine/scene/Node.h"

class BitmapLabel : public eng::Node {
  public:
    // Null when the font file cannot be read.
    static BitmapLabel* create(const std::string& text, const std::string& fontFile);
    bool init(const std::string& text, const std::string& fontFile);
    using eng::Node::init;

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);

  private:
    void rebuild();

    std::string text_;
    std::shared_ptr<const eng::BitmapFontConfig> font_;
};
