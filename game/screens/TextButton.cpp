/*
 * Makes menu buttons from plain coloured panels with centred text. A button holds two separate
 * images, normal and pressed, each with its own label under one fixed tag. setText and getText
 * reach the labels through that tag, so no record of the buttons is kept.
 */
#include "game/screens/TextButton.h"

#include "engine/nodes/Label.h"
#include "engine/scene/Layer.h"

namespace TextButton {

namespace {
constexpr const char* kFont = "fonts/main_font.ttf";
constexpr int kLabelTag = 1;
// Rusted steel with a bone-white line, as the ward's signs.
const eng::Color4B kPanel{58, 40, 40, 235};
const eng::Color4B kPanelPressed{120, 70, 64, 255};
const eng::Color3B kTextColor{236, 228, 210};

// Builds the image for one state. The label is left out when it cannot be created, and labelOf
// then finds none.
eng::Node* makeImage(const std::string& text, eng::Size size, const eng::Color4B& colour) {
    eng::LayerColor* panel = eng::LayerColor::create(colour, size.width, size.height);
    eng::LayerColor* edge = eng::LayerColor::create(eng::Color4B{139, 0, 0, 255}, size.width, 2);
    panel->addChild(edge);
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig{kFont, kFontSize}, text,
                                                  eng::TextHAlignment::Center);
    if (label) {
        label->setColor(kTextColor);
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        panel->addChild(label, kLabelTag, kLabelTag);
    }
    return panel;
}

// Null for a missing image or one without a label, which lets setText skip it and getText answer
// with an empty string.
eng::Label* labelOf(const eng::Node* image) {
    return image ? dynamic_cast<eng::Label*>(image->getChildByTag(kLabelTag)) : nullptr;
}
}  // namespace

eng::MenuItemSprite* create(const std::string& text, eng::Size size,
                            eng::MenuItem::Callback callback) {
    return eng::MenuItemSprite::create(makeImage(text, size, kPanel),
                                       makeImage(text, size, kPanelPressed), std::move(callback));
}

void setText(eng::MenuItem* button, const std::string& text) {
    auto* sprite = dynamic_cast<eng::MenuItemSprite*>(button);
    if (!sprite)
        return;
    // Both images change together, or the old text would come back while the button is pressed.
    for (eng::Node* image : {sprite->getNormalImage(), sprite->getSelectedImage()})
        if (eng::Label* label = labelOf(image))
            label->setString(text);
}

std::string getText(const eng::MenuItem* button) {
    auto* sprite = dynamic_cast<const eng::MenuItemSprite*>(button);
    eng::Label* label = sprite ? labelOf(sprite->getNormalImage()) : nullptr;
    return label ? label->getString() : std::string();
}

eng::Node* createLabel(const std::string& text, float fontSize, eng::Vec2 anchor) {
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig{kFont, fontSize}, text);
    // An empty node stands in for a label that cannot be made, so the caller can still place and
    // add the result.
    if (!label)
        return eng::Node::create();
    label->setColor(kTextColor);
    label->setAnchorPoint(anchor);
    return label;
}

}  // namespace TextButton
