/*
 * Picks the layer class for a stage number through a constant table that pairs each number with a
 * factory function. Creating a layer and asking whether a script exists go through the same
 * lookup, so the two answers cannot disagree. To add a scripted stage, include its header and give
 * it a row in the table.
 */
#include "game/stages/StageLayers.h"

#include <algorithm>
#include <array>

#include "game/play/GameLayer.h"
#include "game/stages/GameLayer_Stage1.h"
#include "game/stages/GameLayer_Stage10.h"
#include "game/stages/GameLayer_Stage11.h"
#include "game/stages/GameLayer_Stage12.h"
#include "game/stages/GameLayer_Stage13.h"
#include "game/stages/GameLayer_Stage14.h"
#include "game/stages/GameLayer_Stage15.h"
#include "game/stages/GameLayer_Stage16.h"
#include "game/stages/GameLayer_Stage17.h"
#include "game/stages/GameLayer_Stage18.h"
#include "game/stages/GameLayer_Stage19.h"
#include "game/stages/GameLayer_Stage2.h"
#include "game/stages/GameLayer_Stage20.h"
#include "game/stages/GameLayer_Stage21.h"
#include "game/stages/GameLayer_Stage22.h"
#include "game/stages/GameLayer_Stage23.h"
#include "game/stages/GameLayer_Stage24.h"
#include "game/stages/GameLayer_Stage25.h"
#include "game/stages/GameLayer_Stage26.h"
#include "game/stages/GameLayer_Stage27.h"
#include "game/stages/GameLayer_Stage28.h"
#include "game/stages/GameLayer_Stage29.h"
#include "game/stages/GameLayer_Stage3.h"
#include "game/stages/GameLayer_Stage30.h"
#include "game/stages/GameLayer_Stage4.h"
#include "game/stages/GameLayer_Stage5.h"
#include "game/stages/GameLayer_Stage6.h"
#include "game/stages/GameLayer_Stage7.h"
#include "game/stages/GameLayer_Stage8.h"
#include "game/stages/GameLayer_Stage9.h"

namespace stage_layers {

namespace {

// The stage field is the lookup key, so the order of rows carries no meaning. If a number were
// entered twice, the first row would win.
struct Script {
    int stage;
    GameLayer* (*create)(int stage);
};

// Gives the factories one common signature. Each stage's create returns a pointer to its own
// class, and a function with that return type cannot be stored in the table's pointer type; the
// conversion to GameLayer happens here instead. It needs the full class definition, hence the
// includes.
template <class Layer>
GameLayer* make(int stage) {
    return Layer::create(stage);
}

// One line a stage.
constexpr std::array kScripts{
    Script{1, &make<GameLayer_Stage1>},   Script{2, &make<GameLayer_Stage2>},
    Script{3, &make<GameLayer_Stage3>},   Script{4, &make<GameLayer_Stage4>},
    Script{5, &make<GameLayer_Stage5>},   Script{6, &make<GameLayer_Stage6>},
    Script{7, &make<GameLayer_Stage7>},   Script{8, &make<GameLayer_Stage8>},
    Script{9, &make<GameLayer_Stage9>},   Script{10, &make<GameLayer_Stage10>},
    Script{11, &make<GameLayer_Stage11>}, Script{12, &make<GameLayer_Stage12>},
    Script{13, &make<GameLayer_Stage13>}, Script{14, &make<GameLayer_Stage14>},
    Script{15, &make<GameLayer_Stage15>}, Script{16, &make<GameLayer_Stage16>},
    Script{17, &make<GameLayer_Stage17>}, Script{18, &make<GameLayer_Stage18>},
    Script{19, &make<GameLayer_Stage19>}, Script{20, &make<GameLayer_Stage20>},
    Script{21, &make<GameLayer_Stage21>}, Script{22, &make<GameLayer_Stage22>},
    Script{23, &make<GameLayer_Stage23>}, Script{24, &make<GameLayer_Stage24>},
    Script{25, &make<GameLayer_Stage25>}, Script{26, &make<GameLayer_Stage26>},
    Script{27, &make<GameLayer_Stage27>}, Script{28, &make<GameLayer_Stage28>},
    Script{29, &make<GameLayer_Stage29>}, Script{30, &make<GameLayer_Stage30>},
};

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// deleted. Null means that no row matches.
const Script* scriptFor(int stage) {
    const auto found = std::find_if(kScripts.begin(), kScripts.end(),
                                    [stage](const Script& s) { return s.stage == stage; });
    return found == kScripts.end() ? nullptr : &*found;
}

}  // namespace

GameLayer* createStageLayer(int stage) {
    if (const Script* script = scriptFor(stage))
        return script->create(stage);
    // Stage 31 or 0, for example, finds no row and gets the plain layer, which still receives the
    // number.
    return GameLayer::create(stage);
}

bool hasScript(int stage) {
    return scriptFor(stage) != nullptr;
}

}  // namespace stage_layers
