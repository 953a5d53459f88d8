/*
 * Moves a keyboard or pad focus among the menu items below a root node and draws a four-bar frame
 * around the focused one. Navigators stack up as they enter the scene, and processFrame sends
 * input to the newest, which moves the focus, presses the item or runs the back action. Candidates
 * are gathered afresh from the node tree at each query, so getFocusedItem repairs a focus whose
 * item has gone before it is used. While the frame is shown, visit places it just before the
 * children are drawn.
 */
#include "engine/scene/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace eng {

namespace {

// Entered navigators, oldest first; not owned (each removes itself when it leaves).
std::vector<FocusNavigator*>& entered() {
    static std::vector<FocusNavigator*> list;
    return list;
}

// Shared by the navigators, so the frame stays shown or hidden when another one becomes active.
bool frameShown = false;

constexpr float kFramePadding = 3.0f;
constexpr float kFrameThickness = 2.0f;
const Color4B kFrameColor{255, 214, 140, 235};

// Takes the extremes of all four corners because a rotated or flipped item has no fixed lowest
// corner: a 100 x 40 item turned by 90 degrees gives a 40 x 100 box.
Rect worldBox(const MenuItem* item) {
    const Size size = item->getContentSize();
    const Vec2 corners[4] = {item->convertToWorldSpace({0, 0}),
                             item->convertToWorldSpace({size.width, 0}),
                             item->convertToWorldSpace({0, size.height}),
                             item->convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 centreOf(const MenuItem* item) {
    const Rect box = worldBox(item);
    return {box.getMidX(), box.getMidY()};
}

void collect(const Node* node, std::vector<MenuItem*>& out) {
    for (Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            out.push_back(item);
            continue;  // a toggle's sub-items are not items of their own
        }
        collect(child, out);
    }
}

}  // namespace

bool FocusNavigator::init(Node* root) {
    if (!Node::init())
        return false;
    root_ = root;
    // The 1 x 1 size is a placeholder; placeFrame sizes the bars before showing them.
    for (LayerColor*& bar : bars_) {
        bar = LayerColor::create(kFrameColor, 1, 1);
        if (!bar)
            return false;
        bar->setVisible(false);
        addChild(bar);
    }
    return true;
}

bool FocusNavigator::isCandidate(const MenuItem* item) const {
    auto* menu = dynamic_cast<const Menu*>(item->getParent());
    if (!menu || !menu->isEnabled() || !item->isEnabled())
        return false;
    // Visibility is checked up to and including root_; a hidden node above the root does not rule
    // an item out here.
    for (const Node* n = item; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
        if (n == root_)
            break;
    }
    const Rect box = worldBox(item);
    if (box.size.width <= 0.0f || box.size.height <= 0.0f)
        return false;
    // Only the centre must lie in the window, edges included: with a width of 480, a centre at x =
    // 480 counts and one at 481 does not.
    const Size win = Director::getInstance().getWinSize();
    const Vec2 c{box.getMidX(), box.getMidY()};
    return c.x >= 0.0f && c.y >= 0.0f && c.x <= win.width && c.y <= win.height;
}

std::vector<MenuItem*> FocusNavigator::collectItems() const {
    std::vector<MenuItem*> all;
    if (root_)
        collect(root_, all);
    std::vector<MenuItem*> items;
    for (MenuItem* item : all)
        if (isCandidate(item))
            items.push_back(item);
    // Rows within a few points count as one row.
    std::stable_sort(items.begin(), items.end(), [](const MenuItem* a, const MenuItem* b) {
        const Vec2 ca = centreOf(a), cb = centreOf(b);
        if (std::fabs(ca.y - cb.y) > 8.0f)
            return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return items;
}

MenuItem* FocusNavigator::getFocusedItem() {
    const std::vector<MenuItem*> items = collectItems();
    if (items.empty())
        return nullptr;
    // Compares addresses without following them, so a remembered item that has left the tree is
    // simply not found.
    const auto has = [&](const MenuItem* item) {
        return item && std::find(items.begin(), items.end(), item) != items.end();
    };
    if (!has(focused_)) {
        if (hasLastFocus_) {
            // The focused item went away (a page flipped, a button hid): its nearest neighbour.
            float best = std::numeric_limits<float>::max();
            for (MenuItem* item : items) {
                const float d = centreOf(item).distanceSquared(lastFocusCentre_);
                if (d < best) {
                    best = d;
                    focused_ = item;
                }
            }
        } else {
            focused_ = has(preferred_) ? preferred_ : items.front();
        }
    }
    // Recorded at every query, since the position can no longer be asked of an item once it has
    // gone.
    lastFocusCentre_ = centreOf(focused_);
    hasLastFocus_ = true;
    return focused_;
}

bool FocusNavigator::moveFocus(Vec2 direction) {
    // Settles the focus first, so the move starts from an item that can still be used.
    MenuItem* current = getFocusedItem();
    if (!current || direction.isZero())
        return false;
    const Vec2 d = direction.getNormalized();
    const Vec2 from = centreOf(current);
    MenuItem* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (MenuItem* item : collectItems()) {
        if (item == current)
            continue;
        const Vec2 delta = centreOf(item) - from;
        const float along = delta.dot(d);
        // Skips items behind, level with or at most one unit ahead of the current one.
        if (along <= 1.0f)
            continue;
        // Straight ahead beats diagonally closer.
        const float across = std::fabs(delta.x * d.y - delta.y * d.x);
        // Sideways distance costs double. Moving right, an item at offset (100, 0) scores 100,
        // while one at (60, 30) scores 60 + 2 * 30 = 120 and loses although it is nearer.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    if (!best)
        return false;
    focused_ = best;
    lastFocusCentre_ = centreOf(best);
    return true;
}

bool FocusNavigator::pressFocused() {
    // Held through the calls below, because the item's action may remove the item, and this
    // navigator with it.
    RefPtr<MenuItem> item(getFocusedItem());
    if (!item)
        return false;
    RefPtr<FocusNavigator> keep(this);
    item->selected();
    item->unselected();
    item->activate();
    return true;
}

bool FocusNavigator::goBack() {
    if (!back_)
        return false;
    // The action may remove this navigator (an overlay closing itself).
    const std::function<void()> back = back_;
    RefPtr<FocusNavigator> keep(this);
    back();
    return true;
}

FocusNavigator* FocusNavigator::getActive() {
    const auto& list = entered();
    return list.empty() ? nullptr : list.back();
}

// Input is cleared only once it is used, so what remains is left to the caller. A direction counts
// as used even when no item lies that way. A touch hides the frame, but a direction or press in
// the same call shows it again.
void FocusNavigator::processFrame(VirtualInput& input, bool touched) {
    if (touched)
        frameShown = false;
    FocusNavigator* nav = getActive();
    if (!nav)
        return;
    // A hidden panel's keys are as dead as its buttons.
    for (const Node* n = nav; n; n = n->getParent())
        if (!n->isVisible())
            return;
    if (!input.navigate.isZero()) {
        frameShown = true;
        nav->moveFocus(input.navigate);
        input.navigate = Vec2{};
    }
    if (input.tapPressed && nav->pressFocused()) {
        frameShown = true;
        input.tapPressed = false;
        // The press may have removed nav, so nothing after it may use nav.
        return;
    }
    const bool back = input.backPressed || (nav->pauseIsBack_ && input.pausePressed);
    if (back && nav->goBack()) {
        // Both are cleared, so one back action answers the two keys when they arrive together.
        input.backPressed = false;
        input.pausePressed = false;
    }
}

bool FocusNavigator::isFrameShown() {
    return frameShown;
}

void FocusNavigator::setFrameShown(bool shown) {
    frameShown = shown;
}

void FocusNavigator::onEnter() {
    Node::onEnter();
    entered().push_back(this);
}

void FocusNavigator::onExit() {
    auto& list = entered();
    // Searches the whole list, as navigators need not leave in the order they entered.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Node::onExit();
}

void FocusNavigator::placeFrame(const MenuItem* item) {
    const bool show = item && frameShown && getActive() == this;
    for (LayerColor* bar : bars_) bar->setVisible(show);
    if (!show)
        return;
    const Rect box = worldBox(item);
    const Vec2 lo =
        convertToNodeSpace({box.getMinX() - kFramePadding, box.getMinY() - kFramePadding});
    const Vec2 hi =
        convertToNodeSpace({box.getMaxX() + kFramePadding, box.getMaxY() + kFramePadding});
    const float w = hi.x - lo.x, h = hi.y - lo.y, t = kFrameThickness;
    // Left, right, bottom, top. The side bars run t further at both ends to fill the corners. With
    // node space equal to world space, a 100 x 40 box at the origin gives lo (-3, -3) and hi (103,
    // 43), so the left bar sits at (-5, -5) and measures 2 x 50.
    const Rect rects[4] = {{lo.x - t, lo.y - t, t, h + 2 * t},
                           {hi.x, lo.y - t, t, h + 2 * t},
                           {lo.x, lo.y - t, w, t},
                           {lo.x, hi.y, w, t}};
    for (int i = 0; i < 4; ++i) {
        bars_[i]->setPosition(rects[i].origin);
        bars_[i]->setContentSize(rects[i].size);
    }
}

void FocusNavigator::visit(RenderContext& context, const AffineTransform& parentToWorld) {
    // Done before the children are visited, so the bars follow an item that moved since the last
    // frame.
    placeFrame(isVisible() && frameShown ? getFocusedItem() : nullptr);
    Node::visit(context, parentToWorld);
}

}  // namespace eng
