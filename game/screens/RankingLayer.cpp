/*
 * Builds a modal panel centred in the window: a full shade, an edge layer with the panel inside
 * it, a title and three score rows, then a close button and a back key. The button and the key
 * both end in closeTouched, which plays the sound and hands over to the base class's close
 * callback.
 */
#include "game/screens/RankingLayer.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Menu.h"
#include "game/screens/ButtonFactory.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuNavigation.h"
#include "game/services/SoundManager.h"

namespace {

constexpr const char* kFont = "fonts/main_font_stage-export.fnt";
constexpr int kRanks = 3;
const eng::Color4B kShade{0, 0, 0, 170};
const eng::Color4B kPanel{18, 22, 26, 240};
const eng::Color4B kPanelEdge{120, 24, 24, 255};

eng::Label* addLabel(eng::Node* parent, const std::string& text, eng::Vec2 at, float scale,
                     int tag) {
    eng::Label* label = eng::Label::createWithBMFont(kFont, text);
    if (!label)
        return nullptr;
    label->setScale(scale);
    label->setPosition(at);
    // One number serves as z-order and tag, so a label can be found again by the value it is
    // stacked with.
    parent->addChild(label, tag, tag);
    return label;
}

}  // namespace

bool RankingLayer::init(const std::vector<long long>& scores) {
    if (!ModalLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const eng::Vec2 c{win.width / 2, win.height / 2};
    addChild(eng::LayerColor::create(kShade), kShadeTag, kShadeTag);

    const eng::Size panel{240, 220};
    const eng::Vec2 origin = c - eng::Vec2{panel.width / 2, panel.height / 2};
    // Two units larger on each side than the panel, 244 by 224 behind 240 by 220, which leaves a
    // thin frame showing around the inner layer.
    auto* edge = eng::LayerColor::create(kPanelEdge, panel.width + 4, panel.height + 4);
    edge->setPosition(origin - eng::Vec2{2, 2});
    addChild(edge, kPanelTag, kPanelTag);
    auto* inner = eng::LayerColor::create(kPanel, panel.width, panel.height);
    inner->setPosition(2, 2);
    edge->addChild(inner);

    addLabel(this, "BEST SCORES", {c.x, origin.y + panel.height - 30}, 1.0f, kTitleTag);
    for (int rank = 0; rank < kRanks; ++rank) {
        char text[48];
        // A score of 0 or less counts as no score and gets the dash, just like a rank past the end
        // of the list.
        if (rank < static_cast<int>(scores.size()) && scores[rank] > 0)
            std::snprintf(text, sizeof text, "%d.  %lld STAGE", rank + 1, scores[rank]);
        else
            std::snprintf(text, sizeof text, "%d.  -", rank + 1);
        // The rows lie 80, 116 and 152 units below the panel's top edge.
        addLabel(this, text, {c.x, origin.y + panel.height - 80 - 36.0f * rank}, 0.9f,
                 kFirstRowTag + rank);
    }

    if (eng::MenuItem* close = ButtonFactory::createFrameButton(
            "main_btn_close.png", [this](eng::Ref* sender) { closeTouched(sender); })) {
        eng::Menu* menu = eng::Menu::create(close);
        menu->setPosition(origin + eng::Vec2{panel.width, panel.height});
        addChild(menu, kCloseMenuTag, kCloseMenuTag);
    }
    MenuNavigation::Options keys;
    // No menu item stands behind the key, so the sender is null.
    keys.back = [this] { closeTouched(nullptr); };
    MenuNavigation::addTo(this, std::move(keys));
    return true;
}

void RankingLayer::closeTouched(eng::Ref* sender) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    menuCloseCallBack(sender);
}
