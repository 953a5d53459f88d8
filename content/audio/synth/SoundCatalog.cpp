#include "SoundCatalog.h"

#include "Recipes.h"

namespace synth {

const std::vector<SoundRecipe>& soundCatalog() {
    static const std::vector<SoundRecipe> kCatalog = {
        {"BGM_Title.mp3", SoundKind::Music, renderTitleMusic},
        {"BGM_InGame.mp3", SoundKind::Music, renderInGameMusic},
        {"BGM_Result.mp3", SoundKind::Music, renderResultMusic},
        {"SE_Baby.mp3", SoundKind::Effect, renderBaby},
        {"SE_Blood1.mp3", SoundKind::Effect, renderBloodSplat},
        {"SE_Blood2.mp3", SoundKind::Effect, renderBloodStep},
        {"SE_Blood4.mp3", SoundKind::Effect, renderHandsStep},
        {"SE_Button.mp3", SoundKind::Effect, renderButton},
        {"SE_Clear.mp3", SoundKind::Effect, renderClear},
        {"SE_CutIn_Horror4.mp3", SoundKind::Effect, renderCutInHorror4},
        {"SE_CutIn_Horror6.mp3", SoundKind::Effect, renderCutInHorror6},
        {"SE_Die.mp3", SoundKind::Effect, renderDie},
        {"SE_Enter.mp3", SoundKind::Effect, renderEnter},
        {"SE_FootL.mp3", SoundKind::Effect, renderFootLeft},
        {"SE_FootR.mp3", SoundKind::Effect, renderFootRight},
        {"SE_GameOver.mp3", SoundKind::Effect, renderGameOver},
        {"SE_GetItem.mp3", SoundKind::Effect, renderGetItem},
        {"SE_GetKey.mp3", SoundKind::Effect, renderGetKey},
        {"SE_Ghost.mp3", SoundKind::Effect, renderGhost},
        {"SE_HeartBeatLoop.mp3", SoundKind::Effect, renderHeartBeat},
        {"SE_Knife.mp3", SoundKind::Effect, renderKnife},
        {"SE_Laugh.mp3", SoundKind::Effect, renderLaugh},
        {"SE_Locker.mp3", SoundKind::Effect, renderLocker},
        {"SE_LockerLoop.mp3", SoundKind::LoopEffect, renderLockerLoop},
        {"SE_MouthDie.mp3", SoundKind::Effect, renderMouthDie},
        {"SE_MoveBed.mp3", SoundKind::Effect, renderMoveBed},
        {"SE_OpenSlow.mp3", SoundKind::Effect, renderOpenSlow},
        {"SE_Scream.mp3", SoundKind::Effect, renderScream},
        {"SE_Thunder.mp3", SoundKind::Effect, renderThunder},
        {"SE_UseItem.mp3", SoundKind::Effect, renderUseItem},
    };
    return kCatalog;
}

const SoundRecipe* findSound(std::string_view file) {
    for (const SoundRecipe& r : soundCatalog()) {
        if (file == r.file) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace synth
