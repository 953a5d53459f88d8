// The best-score table the desktop host asks for: shown over the running screen, above its
// buttons, and closed by Esc / B as by its close button.

#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/FocusNavigator.h"
#include "engine/scene/Scene.h"
#include "game/screens/HostOverlays.h"
#include "game/screens/RankingLayer.h"
#include "host/bridge/NativeInterface.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

class RankingLayerTest : public screens_test::ScreensFixture {
  protected:
    // Searches the scene's direct children, so null means that no table is open.
    RankingLayer* shown(eng::Scene* scene) const {
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<RankingLayer*>(child))
                return layer;
        return nullptr;
    }
};

TEST_F(RankingLayerTest, TheHostsScoresShowBestFirstAndEscClosesTheTable) {
    eng::Scene* scene = eng::Scene::create();
    harness->runScene(scene);
    // The overlays must be installed before the event is sent, or nothing would listen for it.
    HostOverlays::install();
    eng::Value scores(eng::ValueVector{eng::Value(12.0), eng::Value(3.0)});
    // The event carries only a pointer to `scores`, which lives until the end of the test and so
    // outlasts the frame that follows.
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(host::kLocalRankingEvent,
                                                                          &scores);
    harness->advanceFrames(1);

    RankingLayer* table = shown(scene);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getLocalZOrder(), RankingLayer::kZOrder);
    // A missing row reads as "(none)", which differs from the dash of a row without a score.
    const auto row = [&](int rank) {
        auto* label = table->getChildByTag<eng::Label>(RankingLayer::kFirstRowTag + rank);
        return label ? label->getString() : std::string("(none)");
    };
    EXPECT_EQ(row(0), "1.  12 STAGE");
    EXPECT_EQ(row(1), "2.  3 STAGE");
    // Two scores were sent, so the third place is there but empty.
    EXPECT_EQ(row(2), "3.  -");
    ASSERT_NE(eng::FocusNavigator::getActive(), nullptr);

    // The press is only a flag in the shared input; the next frame acts on it, which is why the
    // table is looked for after that.
    eng::VirtualInput::shared().backPressed = true;
    harness->advanceFrames(1);
    EXPECT_EQ(shown(scene), nullptr);
}

}  // namespace
