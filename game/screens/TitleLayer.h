#pragma once

// The first screen and the hub of the front end: the breathing title over a three-layer
// background, the best score, and the buttons to start, rank, browse apps, switch sound, open
// the help and share. A NEW badge points at the maker's apps until they are opened, and again
// ten days later.

#include <ctime>
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "game/screens/GameMode.h"

namespace eng {
class Menu;
class Node;
class Ref;
class TexturePreloader;
}  // namespace eng

class TitleLayer : public eng::Scene {
  public:
    enum Tag {
        kBack1Tag = 1,
        kBack2Tag = 2,
        kBack3Tag = 3,
        kTitleTag = 6,
        kMainMenuTag = 7,
        kAppsMenuTag = 8,
        kIconMenuTag = 11,
        kStartItemTag = 14,
        kRankingItemTag = 15,
        kMoreAppsItemTag = 17,
        kTavoroItemTag = 18,
        kSoundItemTag = 19,
        kShareItemTag = 20,
        kHelpItemTag = 22,
        kNewBadgeTag = 23,
        kBestLabelTag = 26,
        kHelpTag = 28,
        // Beside the icon menu, which keeps its own place.
        kOptionsMenuTag = 12,
        kOptionsItemTag = 13,
        kOptionsTag = 29,
    };
    static constexpr const char* kAtlas = "title_gameimage.plist";
    static constexpr const char* kAtlasTexture = "title_gameimage.png";
    // Ten days, less one second.
    static constexpr long long kBadgeInterval = 863999;

    // Seconds since 1970; tests replace the wall clock. An empty clock restores it.
    using Clock = std::function<long long()>;
    static void setClock(Clock clock);
    static long long now();

    static eng::Scene* scene();
    static TitleLayer* create() { return eng::createAndInit<TitleLayer>(); }
    TitleLayer();
    ~TitleLayer() override;
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void startTouched(eng::Ref* sender);
    void rankingTouched(eng::Ref* sender);
    void moreAppsTouched(eng::Ref* sender);
    void tavoroMoreAppsTouched(eng::Ref* sender);
    void soundTouched(eng::Ref* sender);
    void helpTouched(eng::Ref* sender);
    void twitterTouched(eng::Ref* sender);
    // Opens the options overlay.
    void optionsTouched(eng::Ref* sender);

    void gameStart();
    void gameStart(GameMode mode);
    void setNewBadge();
    void allUpperIconMenuVisible(bool visible);
    eng::Node* getBestLabel() const;

    // "%s%lld%s" of the share phrase, the score and "STAGE", at most 99 bytes.
    static std::string makeShareText(long long best);
    // "%lld STAGE" for a score above 0, else empty.
    static std::string makeBestText(long long best);

  private:
    void buildPortrait();
    eng::Menu* buildIconMenu();
    void buildOptionsButton(const eng::Menu& icons);
    void preloadAtlas();

    eng::Size winSize_;
    eng::Vec2 winCenter_;
    eng::Vec2 bestLabelPosition_;
    bool isPortrait_ = true;
    // Coming back to the title: its atlas decoding while the fade shows the screen left.
    std::unique_ptr<eng::TexturePreloader> preloader_;
};
