/*
 * Turns two custom events into overlays on the running scene: a list of scores becomes a
 * RankingLayer, and a string becomes a dark strip of text that fades and removes itself. install()
 * registers both handlers with the director's dispatcher, and each handler reads its payload
 * through valueOf. An event that arrives with no running scene, or with a payload of another type,
 * is dropped.
 */
#include "game/screens/HostOverlays.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/screens/RankingLayer.h"
#include "host/bridge/NativeInterface.h"

namespace {

constexpr int kNoticeZOrder = 410;
constexpr int kNoticeTag = 410;
constexpr float kNoticeSeconds = 3.0f;

// User data is an untyped pointer, so the cast relies on the sender having attached an eng::Value.
const eng::Value* valueOf(eng::EventCustom* event) {
    return event ? static_cast<const eng::Value*>(event->getUserData()) : nullptr;
}

void showRanking(eng::EventCustom* event) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    const eng::Value* value = valueOf(event);
    if (!scene || !value || value->getType() != eng::Value::Type::Vector)
        return;
    std::vector<long long> scores;
    for (const eng::Value& v : value->asValueVector())
        scores.push_back(static_cast<long long>(v.asDouble()));
    if (RankingLayer* layer = RankingLayer::create(scores))
        scene->addChild(layer, RankingLayer::kZOrder);
}

void showNotice(eng::EventCustom* event) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    const eng::Value* value = valueOf(event);
    if (!scene || !value || value->getType() != eng::Value::Type::String)
        return;
    // A notice still on screen goes first, so strips do not pile up and the new one gets its full
    // time.
    scene->removeChildByTag(kNoticeTag);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto* strip = eng::LayerColor::create({0, 0, 0, 200}, win.width, 34);
    strip->setPosition(0, 62);
    if (eng::Label* text =
            eng::Label::createWithBMFont("fonts/main_font_stage-export.fnt", value->asString())) {
        // Long paths shrink to the strip.
        const float width = text->getContentSize().width;
        // In a 320-wide window the limit is 308: a 616-wide text is scaled by 0.5, one of 308 or
        // less by 0.7.
        text->setScale(width > win.width - 12 ? (win.width - 12) / width : 0.7f);
        text->setPosition(win.width / 2, 17);
        strip->addChild(text);
    }
    // The fade acts on the strip, and cascading carries its opacity to the text.
    strip->setCascadeOpacityEnabled(true);
    scene->addChild(strip, kNoticeZOrder, kNoticeTag);
    strip->runAction(eng::Sequence::create(eng::DelayTime::create(kNoticeSeconds),
                                           eng::FadeOut::create(0.5f), eng::RemoveSelf::create(),
                                           nullptr));
}

}  // namespace

namespace HostOverlays {

void install() {
    eng::EventDispatcher& events = eng::Director::getInstance().getEventDispatcher();
    events.addCustomEventListener(host::kLocalRankingEvent, showRanking);
    events.addCustomEventListener(host::kHostNoticeEvent, showNotice);
}

}  // namespace HostOverlays
