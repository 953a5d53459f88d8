/*
 * Creates plain props from a type or a name and gives the prop classes a shared way to set their
 * picture and type. A name goes to PropFactory, which may come back to the overload that takes a
 * type, so the two do not call each other in a circle.
 */
#include "game/actors/TerrainSprite.h"

#include "game/actors/ActorAnimations.h"
#include "game/actors/ActorFrames.h"
#include "game/actors/PropFactory.h"

TerrainSprite* TerrainSprite::create(Type type) {
    return eng::createAndInit<TerrainSprite>(type);
}

// The result may be a subclass: "main_plant" returns a PlantSprite.
TerrainSprite* TerrainSprite::create(const std::string& name) {
    return PropFactory::createProp(name);
}

void TerrainSprite::makeAnimation() {
    actors::registerNumberedAnimation("item_power_up", "main_item_%d.png", 1, 2, 0.1f);
    actors::registerNumberedAnimation("item_key", "main_key_%d.png", 1, 2, 0.1f);
}

std::string TerrainSprite::pictureForType(Type type) {
    switch (type) {
        case TypeArt:
            return "main_art.png";
        case TypeBed:
            return "main_bed.png";
        case TypeChair:
            return "main_chair.png";
        case TypeGhostFace:
            return "main_ghost_face.png";
        case TypeOperating2:
            return "main_operating_2.png";
        case TypeOperating3:
            return "main_operating_3.png";
        case TypeOperating1:
            return "main_operating_1.png";
        case TypePlant:
            return "main_plant.png";
        case TypeSideThunder:
            return "main_side_thunder.png";
        case TypeSideWindow:
            return "main_side_window.png";
        case TypeStretcher:
            return "main_stretcher.png";
        case TypeSwitchHint1:
            return "main_switch_hint_1.png";
        case TypeSwitchHint2:
            return "main_switch_hint_2.png";
        case TypeBlood1:
            return "main_blood_1.png";
        case TypeBlood2:
            return "main_blood_2.png";
        // Kinds without a case, such as TypeSwitch and TypeUnknown, get an empty name, which init
        // turns into a failure before any frame is looked up.
        default:
            return {};
    }
}

bool TerrainSprite::init(Type type) {
    const std::string picture = pictureForType(type);
    return !picture.empty() && initWithTypeAndFrame(type, picture);
}

bool TerrainSprite::initWithTypeAndFrame(Type type, const std::string& frameName) {
    // The base init must succeed before a frame is shown. The type is stored only after both
    // steps, so a failed call leaves type_ unchanged.
    if (!eng::Sprite::init() || !actors::showFrame(*this, frameName))
        return false;
    type_ = type;
    onSight_ = false;
    return true;
}
