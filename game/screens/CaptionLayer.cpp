/*
 * Keeps a short list of caption lines in step with the sound effects and shows them as one text on
 * a dark strip. The sound manager's start and stop calls and the per-frame update all edit that
 * list, and refresh then rewrites the label and hides the strip when no line is left. The layer
 * listens only between onEnter and onExit.
 */
#include "game/screens/CaptionLayer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Layer.h"
#include "game/services/PlayerOptions.h"
#include "game/services/SoundCaptions.h"

namespace {
constexpr const char* kFont = "fonts/main_font.ttf";
constexpr float kFontSize = 11.0f;
constexpr float kStripHeight = 34.0f;
// Above the joystick's lowest reach and the ad strip, below the play area's centre.
constexpr float kStripBottom = 56.0f;
}  // namespace

bool CaptionLayer::init() {
    if (!eng::Node::init())
        return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    strip_ = eng::LayerColor::create(eng::Color4B{0, 0, 0, 170}, win.width, kStripHeight);
    strip_->setPosition(0, kStripBottom);
    strip_->setVisible(false);
    addChild(strip_);
    label_ = eng::Label::createWithTTF(eng::TTFConfig{kFont, kFontSize}, "",
                                       eng::TextHAlignment::Center);
    // The label is optional: without it the strip still appears for a caption, but with no text.
    // As a child of the strip it is shown and hidden along with it.
    if (label_) {
        label_->setPosition(win.width * 0.5f, kStripHeight * 0.5f);
        label_->setColor(eng::Color3B{235, 235, 225});
        strip_->addChild(label_);
    }
    return true;
}

void CaptionLayer::onEnter() {
    eng::Node::onEnter();
    SoundManager::getInstance()->setEffectObserver(this);
    scheduleUpdate();
}

void CaptionLayer::onExit() {
    SoundManager* sounds = SoundManager::getInstance();
    // Lets go of the observer slot only while it still holds this layer; another layer may have
    // registered since, and clearing its entry would silence its captions.
    if (sounds->getEffectObserver() == this)
        sounds->setEffectObserver(nullptr);
    unscheduleUpdate();
    eng::Node::onExit();
}

void CaptionLayer::effectStarted(const std::string& file, unsigned id, bool loop) {
    const sound_captions::Caption* caption = sound_captions::captionFor(file);
    // The option is read when a sound starts, so turning captions off leaves lines already on
    // screen to run out.
    if (!caption || !PlayerOptions::getCaptions())
        return;
    const std::string text(caption->text);
    // The same sound again restarts its line rather than doubling it.
    std::erase_if(lines_, [&](const Line& line) { return line.text == text; });
    // A restarted line carries the new effect's id, so a late stop for the earlier one no longer
    // removes it.
    lines_.push_back({id, text, caption->seconds, loop});
    // The oldest line gives way: with A and B showing, C leaves B and C, even when A is a loop
    // still playing.
    if (lines_.size() > kMaxLines)
        lines_.erase(lines_.begin());
    refresh();
}

void CaptionLayer::effectStopped(unsigned id) {
    const std::size_t before = lines_.size();
    if (id == SoundManager::kEveryEffect)
        lines_.clear();
    else
        std::erase_if(lines_, [id](const Line& line) { return line.id == id; });
    // Most stops concern effects without a caption; comparing the sizes avoids setting the label
    // again for them.
    if (lines_.size() != before)
        refresh();
}

void CaptionLayer::update(float dt) {
    const std::size_t before = lines_.size();
    for (Line& line : lines_) line.remaining -= dt;
    // Looping lines are counted down too, but their time is ignored; they leave through
    // effectStopped or when newer lines push them out.
    std::erase_if(lines_, [](const Line& line) { return !line.loop && line.remaining <= 0.0f; });
    if (lines_.size() != before)
        refresh();
}

std::string CaptionLayer::getShownText() const {
    return strip_->isVisible() && label_ ? label_->getString() : std::string();
}

void CaptionLayer::refresh() {
    std::string text;
    // The line break goes before every line except the first, so the text never starts or ends
    // with an empty row.
    for (const Line& line : lines_) text += (text.empty() ? "" : "\n") + line.text;
    if (label_)
        label_->setString(text);
    strip_->setVisible(!text.empty());
}
