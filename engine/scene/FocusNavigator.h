#pragma once

// Keyboard and controller access to the menus of a screen or an overlay. A navigator walks the
// menu items under its root node (enabled and shown ones, on screen, in enabled menus), keeps
// one of them focused, moves the focus to the nearest item in the direction of an arrow or
// D-pad press, presses the focused item on Enter / Space / A and runs its back action on Esc /
// B. The navigator that entered the stage last is the one that listens, so an overlay's
// navigator takes over from its screen's and hands back when it leaves. The focus is framed
// once a key or button has been used, and the frame hides again at the next touch or click.

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class LayerColor;
class MenuItem;
struct VirtualInput;

class FocusNavigator : public Node {
  public:
    // `root` is not owned; the navigator is usually its child (added on top of it).
    static FocusNavigator* create(Node* root) { return createAndInit<FocusNavigator>(root); }
    bool init(Node* root);
    bool init() override { return init(nullptr); }

    // Esc / B (and, with pauseIsBack, P / Start as well) run this; none leaves them unused.
    void setBackCallback(std::function<void()> back) { back_ = std::move(back); }
    void setPauseIsBack(bool pauseIsBack) { pauseIsBack_ = pauseIsBack; }
    // Focused first when it can be; otherwise the top-left item.
    void setPreferredItem(MenuItem* item) { preferred_ = item; }

    // The items focus can reach, in reading order (top row first, left to right).
    std::vector<MenuItem*> collectItems() const;
    // The focused item, refreshed: a hidden or disabled one gives way to its nearest neighbour.
    MenuItem* getFocusedItem();
    void focus(MenuItem* item) { focused_ = item; }
    // One step towards `direction`; false when no item lies that way.
    bool moveFocus(Vec2 direction);
    // Presses the focused item as a finger would; false when there is none.
    bool pressFocused();
    // Runs the back action; false when there is none.
    bool goBack();

    // The listening navigator, or null.
    static FocusNavigator* getActive();
    // Consumes this frame's menu keys for the listening navigator. `touched`: touches were
    // dispatched this frame (the frame hides). The director calls it every frame, paused or not.
    static void processFrame(VirtualInput& input, bool touched);
    // Whether the focus frame is shown (a key was used since the last touch).
    static bool isFrameShown();
    static void setFrameShown(bool shown);

    void onEnter() override;
    void onExit() override;
    void visit(RenderContext& context, const AffineTransform& parentToWorld) override;

  private:
    bool isCandidate(const MenuItem* item) const;
    void placeFrame(const MenuItem* item);

    Node* root_ = nullptr;
    // Not retained: checked against collectItems() before every use.
    MenuItem* focused_ = nullptr;
    MenuItem* preferred_ = nullptr;
    Vec2 lastFocusCentre_;
    bool hasLastFocus_ = false;
    std::function<void()> back_;
    bool pauseIsBack_ = false;
    LayerColor* bars_[4] = {};  // children: left, right, bottom, top of the frame
};

}  // namespace eng
