/*
 * Builds a modal panel of text with a reduced-flashing switch and a CONTINUE button, and runs a
 * stored callback once CONTINUE is pressed. init lays everything out from the panel's lower left
 * corner and puts both buttons in one menu. The switch writes straight to PlayerOptions and
 * relabels itself. CONTINUE sets the seen mark that isDue reads, then removes the layer.
 */
#include "game/screens/NoticeLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "game/screens/OptionsLayer.h"
#include "game/screens/TextButton.h"
#include "game/services/MenuNavigation.h"
#include "game/services/PlayerOptions.h"
#include "game/services/SoundManager.h"

namespace {
constexpr float kPanelWidth = 290.0f;
constexpr float kPanelHeight = 300.0f;
constexpr const char* kLines[] = {
    "BEFORE YOU ENTER THE WARD",
    "",
    "This game is played in near-darkness.",
    "It has flashes of lightning and",
    "sudden, loud jump scares.",
    "",
    "Reduced flashing turns the flashes",
    "into slow, dim fades. You can change",
    "it, the brightness, the volumes and",
    "captions any time under OPTIONS.",
};
}  // namespace

bool NoticeLayer::init(std::function<void()> onContinue) {
    if (!ModalLayer::init())
        return false;
    onContinue_ = std::move(onContinue);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B{0, 0, 0, 208}), kShadeTag, kShadeTag);
    const eng::Vec2 origin{(win.width - kPanelWidth) * 0.5f, (win.height - kPanelHeight) * 0.5f};
    eng::LayerColor* panel =
        eng::LayerColor::create(eng::Color4B{20, 24, 30, 240}, kPanelWidth, kPanelHeight);
    panel->setPosition(origin);
    addChild(panel, kPanelTag, kPanelTag);

    // Measured from the panel's bottom, the heading is at 274, the next line at 252 and the rest
    // 17 apart, so the tenth and last is at 116, above the switch at 78. A longer text would run
    // into the switch.
    float y = origin.y + kPanelHeight - 26.0f;
    bool heading = true;
    for (const char* line : kLines) {
        eng::Node* label = TextButton::createLabel(line, heading ? 14.0f : 11.0f, {0.5f, 0.5f});
        label->setPosition(win.width * 0.5f, y);
        addChild(label, kPanelTag, 0);
        y -= heading ? 22.0f : 17.0f;
        heading = false;
    }

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, kMenuTag, kMenuTag);
    eng::MenuItem* reduced = TextButton::create(
        "REDUCED FLASHING: " + OptionsLayer::switchText(PlayerOptions::getReducedFlashing()),
        {220.0f, 32.0f}, [](eng::Ref* sender) {
            SoundManager::getInstance()->playSound("SE_Button.mp3");
            PlayerOptions::setReducedFlashing(!PlayerOptions::getReducedFlashing());
            // The text is built from the value read back after the write, so it shows what
            // PlayerOptions holds.
            TextButton::setText(dynamic_cast<eng::MenuItem*>(sender),
                                "REDUCED FLASHING: " +
                                    OptionsLayer::switchText(PlayerOptions::getReducedFlashing()));
        });
    reduced->setTag(kReducedFlashingTag);
    reduced->setPosition(win.width * 0.5f, origin.y + 78.0f);
    menu->addChild(reduced);
    eng::MenuItem* proceed = TextButton::create(
        "CONTINUE", {140.0f, 34.0f}, [this](eng::Ref* sender) { continueTouched(sender); });
    proceed->setTag(kContinueTag);
    proceed->setPosition(win.width * 0.5f, origin.y + 30.0f);
    menu->addChild(proceed);

    MenuNavigation::Options keys;
    keys.preferred = proceed;
    MenuNavigation::addTo(this, std::move(keys));
    return true;
}

bool NoticeLayer::isDue() {
    return !PlayerOptions::getNoticeSeen();
}

eng::MenuItem* NoticeLayer::getItem(int tag) const {
    auto* menu = getChildByTag<eng::Menu>(kMenuTag);
    return menu ? menu->getChildByTag<eng::MenuItem>(tag) : nullptr;
}

void NoticeLayer::continueTouched(eng::Ref* sender) {
    // Disabled before anything else, so a second press cannot run the next step twice.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    // Set before the callback runs, so a next step that asks isDue() already gets false.
    PlayerOptions::setNoticeSeen(true);
    // Kept alive past the removal below: it may belong to the screen that removes us.
    const std::function<void()> next = std::move(onContinue_);
    // This may destroy the layer, so nothing after it touches a member.
    menuCloseCallBack(sender);
    if (next)
        next();
}
