/*
 * Shows the frame picture and centres the message on it as a child, giving up before the child is
 * attached when either picture is missing.
 */
#include "game/actors/DoorMessageSprite.h"

#include "game/actors/ActorFrames.h"

bool DoorMessageSprite::init() {
    if (!eng::Sprite::init() || !actors::showFrame(*this, "main_frame_text.png"))
        return false;
    eng::Sprite* text = eng::Sprite::create();
    if (!actors::showFrame(*text, "main_text_1.png"))
        return false;
    text->setAnchorPoint({0.5f, 0.5f});
    const eng::Size size = getContentSize();
    text->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(text);
    text_ = text;
    return true;
}
