/*
 * Holds the table that ties each sound file name to its kind, its loudness role and the function
 * that renders it. Callers either walk the whole table through soundCatalog or look up one entry
 * with findSound, which searches the same table. Listing a sound renders nothing: audio is made
 * only when an entry's render is called. A new sound needs a row here and a recipe declared in
 * Recipes.h.
 */
#include "SoundCatalog.h"

#include "Recipes.h"

namespace synth {

namespace {

using meter::SoundRole;
// Short names for the role column. Role and kind are set separately: SE_Locker.mp3 and
// SE_LockerLoop.mp3 share the enemy role, but only the second is a LoopEffect.
constexpr SoundRole kMusic = SoundRole::MusicAmbience;
constexpr SoundRole kSteps = SoundRole::Footsteps;
constexpr SoundRole kUi = SoundRole::Ui;
constexpr SoundRole kEnemies = SoundRole::Enemies;
constexpr SoundRole kScares = SoundRole::Scares;

}  // namespace

const std::vector<SoundRecipe>& soundCatalog() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // rows stay valid. Recipes with a take number are wrapped in lambdas because render accepts no
    // arguments; the suffixes _b, _c and _d stand for takes 1, 2 and 3, and the plain name for
    // take 0.
    static const std::vector<SoundRecipe> kCatalog = {
        {"BGM_Title.mp3", SoundKind::Music, kMusic, renderTitleMusic},
        {"BGM_InGame.mp3", SoundKind::Music, kMusic, renderInGameMusic},
        {"BGM_Result.mp3", SoundKind::Music, kMusic, renderResultMusic},
        {"SE_Baby.mp3", SoundKind::Effect, kEnemies, renderBaby},
        {"SE_Blood1.mp3", SoundKind::Effect, kEnemies, renderBloodSplat},
        {"SE_Blood2.mp3", SoundKind::Effect, kSteps, [] { return renderBloodStep(0); }},
        {"SE_Blood2_b.mp3", SoundKind::Effect, kSteps, [] { return renderBloodStep(1); }},
        {"SE_Blood2_c.mp3", SoundKind::Effect, kSteps, [] { return renderBloodStep(2); }},
        {"SE_Blood4.mp3", SoundKind::Effect, kSteps, [] { return renderHandsStep(0); }},
        {"SE_Blood4_b.mp3", SoundKind::Effect, kSteps, [] { return renderHandsStep(1); }},
        {"SE_Blood4_c.mp3", SoundKind::Effect, kSteps, [] { return renderHandsStep(2); }},
        {"SE_Button.mp3", SoundKind::Effect, kUi, renderButton},
        {"SE_Clear.mp3", SoundKind::Effect, kUi, renderClear},
        {"SE_CutIn_Horror4.mp3", SoundKind::Effect, kScares, renderCutInHorror4},
        {"SE_CutIn_Horror6.mp3", SoundKind::Effect, kScares, renderCutInHorror6},
        {"SE_Die.mp3", SoundKind::Effect, kScares, renderDie},
        {"SE_Enter.mp3", SoundKind::Effect, kUi, renderEnter},
        {"SE_FootL.mp3", SoundKind::Effect, kSteps, [] { return renderFootLeft(0); }},
        {"SE_FootL_b.mp3", SoundKind::Effect, kSteps, [] { return renderFootLeft(1); }},
        {"SE_FootL_c.mp3", SoundKind::Effect, kSteps, [] { return renderFootLeft(2); }},
        {"SE_FootL_d.mp3", SoundKind::Effect, kSteps, [] { return renderFootLeft(3); }},
        {"SE_FootR.mp3", SoundKind::Effect, kSteps, [] { return renderFootRight(0); }},
        {"SE_FootR_b.mp3", SoundKind::Effect, kSteps, [] { return renderFootRight(1); }},
        {"SE_FootR_c.mp3", SoundKind::Effect, kSteps, [] { return renderFootRight(2); }},
        {"SE_FootR_d.mp3", SoundKind::Effect, kSteps, [] { return renderFootRight(3); }},
        {"SE_GameOver.mp3", SoundKind::Effect, kUi, renderGameOver},
        {"SE_GetItem.mp3", SoundKind::Effect, kUi, renderGetItem},
        {"SE_GetKey.mp3", SoundKind::Effect, kUi, renderGetKey},
        {"SE_Ghost.mp3", SoundKind::Effect, kEnemies, renderGhost},
        {"SE_HeartBeatLoop.mp3", SoundKind::Effect, kMusic, renderHeartBeat},
        {"SE_Knife.mp3", SoundKind::Effect, kScares, renderKnife},
        {"SE_Laugh.mp3", SoundKind::Effect, kEnemies, renderLaugh},
        {"SE_Locker.mp3", SoundKind::Effect, kEnemies, renderLocker},
        {"SE_LockerLoop.mp3", SoundKind::LoopEffect, kEnemies, renderLockerLoop},
        {"SE_MouthDie.mp3", SoundKind::Effect, kScares, renderMouthDie},
        {"SE_MoveBed.mp3", SoundKind::Effect, kEnemies, renderMoveBed},
        {"SE_OpenSlow.mp3", SoundKind::Effect, kEnemies, renderOpenSlow},
        {"SE_Scream.mp3", SoundKind::Effect, kScares, renderScream},
        {"SE_Thunder.mp3", SoundKind::Effect, kScares, renderThunder},
        {"SE_UseItem.mp3", SoundKind::Effect, kUi, renderUseItem},
    };
    return kCatalog;
}

// Walks the rows in order and returns the first match, so a duplicated name would hide the later
// row. The returned pointer refers into the static table and must not be deleted.
const SoundRecipe* findSound(std::string_view file) {
    for (const SoundRecipe& r : soundCatalog()) {
        // Compares the text, not the pointers. The match is exact, including case and extension:
        // "SE_Knife" does not find "SE_Knife.mp3".
        if (file == r.file) {
            return &r;
        }
    }
    // An unknown name gives a null pointer, which the caller has to check before use.
    return nullptr;
}

}  // namespace synth
