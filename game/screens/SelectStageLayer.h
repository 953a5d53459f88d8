#pragma once

// The stage select: numbered stage buttons, five to a row, one chapter per row, three chapters
// to a page, two pages side by side flipped with the arrows. Locked stages show a lock and do
// nothing. A chosen stage opens the loading overlay, whose start button starts the stage.

#include "engine/scene/Layer.h"
#include "game/screens/GameMode.h"
#include "game/screens/PauseDelegate.h"

namespace eng {
class Menu;
class Scene;
}  // namespace eng

class SelectStageLayer : public eng::Layer, public PauseDelegate {
  public:
    enum Tag {
        kBackgroundTag = 2,
        kPagesTag = 3,
        kHeadingTag = 4,
        kTitleItemTag = 7,
        kLeftMenuTag = 9,
        kLeftItemTag = 10,
        kRightMenuTag = 11,
        kRightItemTag = 12,
        kTitleMenuTag = 13,
        // Chapter k's button menu is kChapterMenuBaseTag + k.
        kChapterMenuBaseTag = 13,
        kChapterHeadingTag = 115,
    };
    static constexpr int kChapterMenuZ = 14;
    static constexpr int kLoadingZ = 117;
    static constexpr int kStagesPerRow = 5;
    static constexpr int kRowsPerPage = 3;
    static constexpr const char* kAtlas = "main_gameimage_select.plist";

    static eng::Scene* scene();
    static SelectStageLayer* create() { return eng::createAndInit<SelectStageLayer>(); }
    bool init() override;
    void onEnter() override;

    virtual int getUnlockStage() const { return unlockStage_; }
    void playTouched() override;

    void showStage(int first, int last);
    void setMenuItemVisible();
    void showInCourseMenu();
    void showOutCourseMenu();
    void tapRight(eng::Ref* sender);
    void tapLeft(eng::Ref* sender);
    void tapTitle(eng::Ref* sender);
    void gameStart(eng::Ref* sender);
    void gameStartWithModeAndStageNumber(GameMode mode, int stage, bool showHelp);

    int getPageCount() const { return pageCount_; }
    // The page on view, from the container's position.
    int getCurrentPage() const;
    GameMode getGameMode() const { return gameMode_; }
    int getStage() const { return stage_; }
    bool getShowHelp() const { return showHelp_; }

  private:
    // The loading overlay of the chosen stage (after the content notice when one is due).
    void openLoading();
    void addNavigation();
    void flipBy(float dx);
    void setArrowMenusEnabled(bool enabled);

    int unlockStage_ = 1;
    int pageCount_ = 0;
    GameMode gameMode_ = GameModeNormal;
    int stage_ = 0;
    bool showHelp_ = false;
};
