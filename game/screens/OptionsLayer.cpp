/*
 * Builds a modal settings panel whose controls read and write PlayerOptions through plain getter
 * and setter pointers. init stacks three steppers and two switches downwards and puts a close
 * button at the foot. The buttons share one menu that is found again by tag, while the value texts
 * are children of the layer itself. A press on a stepper or switch plays a click, stores the new
 * value and calls refresh, which rereads all five settings instead of tracking what changed.
 */
#include "game/screens/OptionsLayer.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "game/screens/TextButton.h"
#include "game/services/MenuNavigation.h"
#include "game/services/PlayerOptions.h"
#include "game/services/SoundManager.h"

namespace {
constexpr float kPanelWidth = 290.0f;
constexpr float kPanelHeight = 330.0f;
constexpr float kRowGap = 46.0f;
constexpr float kNameX = 28.0f;
constexpr float kStepWidth = 34.0f;
constexpr float kSwitchWidth = 96.0f;
constexpr float kButtonHeight = 30.0f;
constexpr const char* kButtonSound = "SE_Button.mp3";

void click() {
    SoundManager::getInstance()->playSound(kButtonSound);
}
}  // namespace

bool OptionsLayer::init() {
    if (!ModalLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B{0, 0, 0, 208}), kShadeTag, kShadeTag);
    eng::LayerColor* panel =
        eng::LayerColor::create(eng::Color4B{20, 24, 30, 240}, kPanelWidth, kPanelHeight);
    const eng::Vec2 origin{(win.width - kPanelWidth) * 0.5f, (win.height - kPanelHeight) * 0.5f};
    panel->setPosition(origin);
    addChild(panel, kPanelTag, kPanelTag);

    // The menu must be a child of the layer before the first addStepper call, which fetches it
    // through getMenu() and adds its buttons to it.
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, kMenuTag, kMenuTag);

    const float top = origin.y + kPanelHeight;
    eng::Node* title = TextButton::createLabel("OPTIONS", 18.0f, {0.5f, 0.5f});
    title->setPosition(win.width * 0.5f, top - 28.0f);
    addChild(title, kPanelTag, 0);

    // Measured from the panel's bottom, the title is at 302 and the rows are at 256, 210, 164, 118
    // and 72, with the close button at 30. A sixth row would land at 26, on top of that button, so
    // it needs a taller panel.
    float y = top - 28.0f - kRowGap;
    addStepper(y, kMusicValueTag, kMusicDownTag, kMusicUpTag, &PlayerOptions::getMusicVolume,
               &PlayerOptions::setMusicVolume);
    addRow(y, "MUSIC");
    y -= kRowGap;
    addStepper(y, kEffectsValueTag, kEffectsDownTag, kEffectsUpTag,
               &PlayerOptions::getEffectsVolume, &PlayerOptions::setEffectsVolume);
    addRow(y, "EFFECTS");
    y -= kRowGap;
    addStepper(y, kBrightnessValueTag, kBrightnessDownTag, kBrightnessUpTag,
               &PlayerOptions::getBrightness, &PlayerOptions::setBrightness);
    addRow(y, "BRIGHTNESS");

    // Left edge of the switch column: 290 - 14 - 96 puts it 180 from the panel's left side, and
    // the switches are centred at 228, in line with the stepper values.
    const float switchX = origin.x + kPanelWidth - kNameX * 0.5f - kSwitchWidth;
    // The helper borrows init's locals by reference, which is fine while init runs. The press
    // handler runs later, so it copies get and set instead.
    auto addSwitch = [&](float rowY, int tag, bool (*get)(), void (*set)(bool)) {
        eng::MenuItem* item = TextButton::create(switchText(get()), {kSwitchWidth, kButtonHeight},
                                                 [this, get, set](eng::Ref*) {
                                                     click();
                                                     set(!get());
                                                     refresh();
                                                 });
        item->setPosition(switchX + kSwitchWidth * 0.5f, rowY);
        item->setTag(tag);
        menu->addChild(item);
    };
    y -= kRowGap;
    addSwitch(y, kReducedFlashingTag, &PlayerOptions::getReducedFlashing,
              &PlayerOptions::setReducedFlashing);
    addRow(y, "REDUCED FLASHING");
    y -= kRowGap;
    addSwitch(y, kCaptionsTag, &PlayerOptions::getCaptions, &PlayerOptions::setCaptions);
    addRow(y, "CAPTIONS");

    eng::MenuItem* close = TextButton::create("CLOSE", {120.0f, 34.0f}, [this](eng::Ref* sender) {
        click();
        menuCloseCallBack(sender);
    });
    close->setPosition(win.width * 0.5f, origin.y + 30.0f);
    close->setTag(kCloseTag);
    menu->addChild(close);

    MenuNavigation::Options keys;
    keys.preferred = close;
    // Going back takes the same removal path as the close button, but without the click sound.
    keys.back = [this, close] { menuCloseCallBack(close); };
    MenuNavigation::addTo(this, std::move(keys));
    return true;
}

void OptionsLayer::addRow(float y, const char* name) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Node* label = TextButton::createLabel(name, 12.0f, {0.0f, 0.5f});
    label->setPosition((win.width - kPanelWidth) * 0.5f + kNameX * 0.5f, y);
    addChild(label, kPanelTag, 0);
}

void OptionsLayer::addStepper(float y, int valueTag, int downTag, int upTag, int (*get)(),
                              void (*set)(int)) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // The stepper fills the same 96-wide column as a switch. Measured from the panel's left side,
    // its right edge is at 276, with minus centred at 197, the value at 228 and plus at 259.
    const float right = (win.width + kPanelWidth) * 0.5f - kNameX * 0.5f;
    eng::Menu* menu = getMenu();
    // Makes a press handler for a signed step, so plus and minus differ only in the sign of
    // kPercentStep. The text is then refreshed from the getter, not from the sum, and so shows the
    // value actually held.
    auto step = [this, get, set](int by) {
        return [this, get, set, by](eng::Ref*) {
            click();
            set(get() + by);
            refresh();
        };
    };
    eng::MenuItem* up =
        TextButton::create("+", {kStepWidth, kButtonHeight}, step(+PlayerOptions::kPercentStep));
    up->setPosition(right - kStepWidth * 0.5f, y);
    up->setTag(upTag);
    menu->addChild(up);
    eng::MenuItem* down =
        TextButton::create("-", {kStepWidth, kButtonHeight}, step(-PlayerOptions::kPercentStep));
    down->setPosition(right - kSwitchWidth + kStepWidth * 0.5f, y);
    down->setTag(downTag);
    menu->addChild(down);
    eng::Node* value = TextButton::createLabel(percentText(get()), 12.0f, {0.5f, 0.5f});
    value->setPosition(right - kSwitchWidth * 0.5f, y);
    addChild(value, valueTag, valueTag);
}

// Values are labels on the layer and switches are items in the menu, hence the two kinds of
// lookup. A value label that is not found is skipped.
void OptionsLayer::refresh() {
    auto setValue = [this](int tag, int percent) {
        if (auto* label = getChildByTag<eng::Label>(tag))
            label->setString(percentText(percent));
    };
    setValue(kMusicValueTag, PlayerOptions::getMusicVolume());
    setValue(kEffectsValueTag, PlayerOptions::getEffectsVolume());
    setValue(kBrightnessValueTag, PlayerOptions::getBrightness());
    TextButton::setText(getItem(kReducedFlashingTag),
                        switchText(PlayerOptions::getReducedFlashing()));
    TextButton::setText(getItem(kCaptionsTag), switchText(PlayerOptions::getCaptions()));
}

eng::Menu* OptionsLayer::getMenu() const {
    return getChildByTag<eng::Menu>(kMenuTag);
}

eng::MenuItem* OptionsLayer::getItem(int tag) const {
    eng::Menu* menu = getMenu();
    return menu ? menu->getChildByTag<eng::MenuItem>(tag) : nullptr;
}

// An empty result means that no label carries the tag.
std::string OptionsLayer::getValueText(int tag) const {
    auto* label = getChildByTag<eng::Label>(tag);
    return label ? label->getString() : std::string();
}

std::string OptionsLayer::switchText(bool on) {
    return on ? "ON" : "OFF";
}

std::string OptionsLayer::percentText(int percent) {
    // The longest int takes 11 characters, so with the percent sign and the terminator 13 of the
    // 16 bytes are used.
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}
