/*
 * Steers the game from screen to screen by looking at the running scene each frame and tapping the
 * button that leads on. Once a stage is started, an Autopilot takes over the frames until its
 * attempt ends; a clear moves stage_ on, anything else ends the run. The order of the screen
 * checks matters, since one layer can lie on top of another. Every way out goes through finish,
 * which prints the summary and sets done_.
 */
#include "game/autopilot/GameRun.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/events/InputQueue.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/autopilot/Autopilot.h"
#include "game/play/GameScene.h"
#include "game/screens/ClearGameLayer.h"
#include "game/screens/ClearLayer.h"
#include "game/screens/NoticeLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/screens/TitleLayer.h"

namespace autopilot {

namespace {

constexpr int kTapPause = 30;
// Frames with no screen the run knows (fades included) before it gives up: a minute.
constexpr int kIdleLimit = 3600;

// Gives back the node itself if it has the wanted type, else the first direct child that has it;
// deeper nodes are not searched. A null parent gives null, so a missing scene needs no check of
// its own.
template <class T>
T* childOf(eng::Node* parent) {
    if (!parent)
        return nullptr;
    if (auto* self = dynamic_cast<T*>(parent))
        return self;
    for (eng::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

eng::MenuItem* itemIn(eng::Node* parent, int menuTag, int itemTag) {
    auto* menu = parent ? parent->getChildByTag<eng::Menu>(menuTag) : nullptr;
    return menu ? menu->getChildByTag<eng::MenuItem>(itemTag) : nullptr;
}

// Accepts null, so what itemIn returns can be passed straight in. An item that is hidden or
// disabled is simply tried again on a later frame.
bool tappable(const eng::MenuItem* item) {
    return item && item->isVisible() && item->isEnabled();
}

}  // namespace

GameRun::GameRun(GameRunOptions options, eng::InputQueue& queue, eng::VirtualInput& input)
    : options_(options), queue_(queue), input_(input), stage_(options.firstStage) {}

GameRun::~GameRun() = default;

// A node's position is relative to its parent, which therefore converts it; without a parent it is
// used as it is.
void GameRun::tapNode(const eng::Node& node) {
    const eng::Vec2 at = node.getParent()
                             ? node.getParent()->convertToWorldSpace(node.getPosition())
                             : node.getPosition();
    queue_.push(eng::TouchPhase::Began, 0, at);
    queue_.push(eng::TouchPhase::Ended, 0, at);
    tapCooldown_ = kTapPause;
}

void GameRun::beforeFrame(int frame) {
    if (done_)
        return;
    ++frames_;
    // While a stage runs, its Autopilot has the frame to itself. The tap pause and the screen
    // checks below go on after it has ended.
    if (stageRun_) {
        stageRun_->beforeFrame(frame);
        if (!stageRun_->isDone())
            return;
        // A stage gets one attempt, so no clear means the whole run has failed. After a clear, the
        // screens that follow are judged with stage_ already one further.
        const bool cleared = stageRun_->getClears() > 0;
        stageRun_.reset();
        if (!cleared) {
            finish("stage " + std::to_string(stage_) + " was not cleared");
            return;
        }
        ++cleared_;
        ++stage_;
        idleFrames_ = 0;
        return;
    }
    // After a tap on frame 100 the screens are looked at again on frame 131. These frames do not
    // count as idle.
    if (tapCooldown_ > 0) {
        --tapCooldown_;
        return;
    }
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (auto* title = dynamic_cast<TitleLayer*>(scene)) {
        idleFrames_ = 0;
        if (eng::MenuItem* start =
                itemIn(title, TitleLayer::kMainMenuTag, TitleLayer::kStartItemTag);
            tappable(start))
            tapNode(*start);
        return;
    }
    if (auto* select = childOf<SelectStageLayer>(scene)) {
        idleFrames_ = 0;
        onSelect(*select);
        return;
    }
    // The ending and its result screen can be present together, so this branch applies until a
    // ClearLayer shows up. sawEnding_ stays set and tells the next branch that the result belongs
    // to the ending, not to a single stage.
    if (auto* ending = childOf<ClearGameLayer>(scene); ending && !childOf<ClearLayer>(scene)) {
        idleFrames_ = 0;
        sawEnding_ = true;
        const eng::Size win = eng::Director::getInstance().getWinSize();
        queue_.push(eng::TouchPhase::Began, 0, {win.width * 0.5f, win.height * 0.5f});
        queue_.push(eng::TouchPhase::Ended, 0, {win.width * 0.5f, win.height * 0.5f});
        tapCooldown_ = kTapPause;
        return;
    }
    if (auto* result = childOf<ClearLayer>(scene)) {
        idleFrames_ = 0;
        if (sawEnding_) {
            // Stages 1 to 30 need 30 counted clears, stages 5 to 7 need 3.
            reachedEnding_ =
                result->getClear() && cleared_ == options_.lastStage - options_.firstStage + 1;
            finish(reachedEnding_ ? "" : "the ending's result screen shows no clear");
            return;
        }
        // stage_ is already past the stage just played, so beyond lastStage the ending had to come
        // before this screen.
        if (stage_ > options_.lastStage) {
            finish("the last stage was cleared but no ending came");
            return;
        }
        if (eng::MenuItem* back =
                itemIn(result, ClearLayer::kFirstRowTag, ClearLayer::kSelectItemTag);
            tappable(back))
            tapNode(*back);
        return;
    }
    if (++idleFrames_ > kIdleLimit)
        finish("stuck between screens before stage " + std::to_string(stage_));
}

// Works from the top down: the notice and the loading overlay are children of the stage select and
// must be dealt with before its buttons. A call makes one tap at most, and the next call looks at
// the screen afresh.
void GameRun::onSelect(SelectStageLayer& select) {
    if (stage_ > options_.lastStage) {
        finish("the stage select came back after the last stage");
        return;
    }
    // A fresh save shows the content notice before the first stage's loading overlay.
    if (auto* notice = childOf<NoticeLayer>(&select)) {
        if (eng::MenuItem* proceed = notice->getItem(NoticeLayer::kContinueTag); tappable(proceed))
            tapNode(*proceed);
        return;
    }
    // The loading overlay of a chosen stage: its start button starts the stage.
    if (auto* loading = childOf<PauseLayer>(&select)) {
        if (eng::MenuItem* start =
                itemIn(loading, PauseLayer::kStartMenuTag, PauseLayer::kStartItemTag);
            tappable(start)) {
            tapNode(*start);
            // Made in the same frame as the tap, since the Autopilot itself waits for the stage's
            // scene to appear.
            AutopilotOptions one;
            one.stage = stage_;
            one.safe = true;
            one.attempts = 1;
            one.timeLimit = options_.timeLimit;
            stageRun_ = std::make_unique<Autopilot>(one, queue_, input_);
        }
        return;
    }
    // Pages count from 0 and chapters from 1. With 5 stages a row and 3 rows a page, stage 16
    // would be on page 1, in chapter 4.
    const int perPage = SelectStageLayer::kStagesPerRow * SelectStageLayer::kRowsPerPage;
    const int page = (stage_ - 1) / perPage;
    // One arrow tap at a time; the current page is read again after the pause, so a distant page
    // takes several rounds.
    if (page != select.getCurrentPage()) {
        const bool right = page > select.getCurrentPage();
        if (eng::MenuItem* arrow = itemIn(
                &select, right ? SelectStageLayer::kRightMenuTag : SelectStageLayer::kLeftMenuTag,
                right ? SelectStageLayer::kRightItemTag : SelectStageLayer::kLeftItemTag);
            tappable(arrow))
            tapNode(*arrow);
        return;
    }
    const int chapter = (stage_ - 1) / SelectStageLayer::kStagesPerRow + 1;
    eng::Node* pages = select.getChildByTag(SelectStageLayer::kPagesTag);
    // A button's tag is its stage number, within the menu of its chapter.
    eng::MenuItem* button = itemIn(pages, SelectStageLayer::kChapterMenuBaseTag + chapter, stage_);
    if (!button) {
        finish("the stage select has no button for stage " + std::to_string(stage_));
        return;
    }
    // The caller has just set idleFrames_ to zero, so waiting here for a locked button would never
    // reach the idle limit.
    if (!button->isEnabled()) {
        finish("stage " + std::to_string(stage_) + " is still locked on the stage select");
        return;
    }
    tapNode(*button);
}

// An empty failure stands for success and is printed as null.
void GameRun::finish(const std::string& failure) {
    input_.stick = {};
    done_ = true;
    // The quoted text is a temporary that lives until printf returns, so its c_str() stays valid
    // for the call. It is not escaped, so failure texts must hold no quotes or backslashes.
    std::printf(
        "{\"game\": true, \"stages_cleared\": %d, \"ending\": %s, \"frames\": %d, "
        "\"failure\": %s}\n",
        cleared_, reachedEnding_ ? "true" : "false", frames_,
        failure.empty() ? "null" : ("\"" + failure + "\"").c_str());
    std::fflush(stdout);
}

}  // namespace autopilot
