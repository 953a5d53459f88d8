#pragma once

// The result screen after every attempt (and after the all-clear ending): the outcome
// picture, a new-record badge with a review prompt, the play count for the host's
// interstitials, sharing, and the ways on: stage select, title, retry or the next stage.
// The play scene has already updated the best scores; this screen only reads them.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/screens/GameMode.h"

namespace eng {
class Menu;
class MenuItem;
class Node;
class Ref;
class Scene;
class Sprite;
}  // namespace eng

class ClearLayer : public eng::Layer {
  public:
    enum Tag {
        kBackgroundTag = 1,
        kPanelTag = 4,  // the detail panel and the outcome picture share it
        kNewRecordTag = 21,
        kSelectItemTag = 22,
        kSecondRowTag = 23,
        kFirstRowTag = 24,
        kShareMenuTag = 28,
        kParticleTag = 30,
    };
    static constexpr const char* kAtlas = "ending_gameimage.plist";
    static constexpr const char* kAtlasTexture = "ending_gameimage.png";
    static constexpr const char* kShareImage = "images/share_image.png";
    static constexpr float kReviewDelay = 1.0f;
    // The share text is cut to fit this many bytes, the last one the terminator.
    static constexpr std::size_t kShareTextBytes = 100;

    // A plain scene holding the layer (z 1, tag 1).
    static eng::Scene* sceneWithResult(GameMode mode, long long score, bool clear, int stage);
    static ClearLayer* createWithResult(GameMode mode, long long score, bool clear, int stage);
    ClearLayer();
    ~ClearLayer() override;
    bool initWithResult(GameMode mode, long long score, bool clear, int stage);
    using eng::Layer::init;

    virtual int getStage() const { return stage_; }
    virtual GameMode getGameMode() const { return gameMode_; }
    virtual bool getIsPortrait() const { return isPortrait_; }
    virtual long long getScorePoint() const { return scorePoint_; }
    virtual void setScorePoint(long long score) { scorePoint_ = score; }
    virtual bool getClear() const { return clear_; }
    virtual const std::string& getFilePath() const { return filePath_; }
    virtual void setFilePath(const std::string& path) { filePath_ = path; }
    // The layout has no labels; these stay null.
    virtual eng::Node* getScoreLabel() const { return nullptr; }
    virtual eng::Node* getScorePtLabel() const { return nullptr; }
    virtual eng::Node* getBestTitleLabel() const { return nullptr; }
    virtual eng::Node* getBestLabel() const { return nullptr; }
    virtual eng::Node* getBestPtLabel() const { return nullptr; }
    virtual eng::Node* getRankingTitleLabel() const { return nullptr; }
    virtual eng::Sprite* getNewRecord() const { return newRecord_; }

    // The menus of the two button rows and the share button.
    eng::Menu* getFirstRow() const;
    eng::Menu* getSecondRow() const;
    eng::Menu* getShareMenu() const;
    // The text shared for this outcome.
    std::string shareText() const;

    void selectTouched(eng::Ref* sender);
    void titleTouched(eng::Ref* sender);
    void retryTouched(eng::Ref* sender);
    void nextTouched(eng::Ref* sender);
    void twitterTouched(eng::Ref* sender);
    void callReviewPopup(float dt);
    void particleEnding();
    void showInterstitialAd();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

  private:
    void buildPortraitLayout();
    // The pressed button is disabled so only the first press changes the scene.
    static void disableSender(eng::Ref* sender);

    GameMode gameMode_ = GameModeNormal;
    long long scorePoint_ = 0;
    bool clear_ = false;
    int stage_ = 0;
    bool isPortrait_ = true;
    eng::Vec2 windowSize_;
    eng::Vec2 windowCentre_;
    std::string filePath_;
    eng::Sprite* newRecord_ = nullptr;  // child
};
