/*
 * Checks node geometry on small, hand-computable setups: bounding boxes, conversions between node
 * and world space, a layer's placement, and the opacity and colour a child takes from its parent.
 * The tests set properties on nodes directly and read the results back without running a scene or
 * stepping a frame. Space is y up and positive rotation is clockwise, which the expected numbers
 * rely on.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

// Compares with a tolerance because rotated results pass through floating-point arithmetic and
// need not be exact.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

void expectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-4f);
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-4f);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-4f);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-4f);
}

// One row of the bounding box table, with rotation in degrees. When ignoreAnchor is set, position
// places the lower left corner, but scale and rotation still pivot on the anchor.
struct BoxCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
};

}  // namespace

class NodeTransform : public ::testing::Test {
  protected:
    TestHarness harness;
};

// For the scaled case, 40 x 20 grows to 80 x 60 around (100, 50), so the origin is (100 - 40, 50 -
// 30) = (60, 20). For the last case the corner is at (100, 50), which puts the pivot at (120, 60),
// and the turned 20 x 40 box starts at (110, 40).
TEST_F(NodeTransform, BoundingBoxInParentSpace) {
    // Content 40 x 20 in every case.
    const BoxCase cases[] = {
        {"anchor at the lower left", {100, 50}, {0, 0}, 1, 1, 0, false, {100, 50, 40, 20}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, false, {80, 40, 40, 20}},
        {"top-right anchor", {100, 50}, {1, 1}, 1, 1, 0, false, {60, 30, 40, 20}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, 2, 3, 0, false, {60, 20, 80, 60}},
        {"negative x scale mirrors about the anchor",
         {100, 50},
         {0, 0},
         -1,
         1,
         0,
         false,
         {60, 50, 40, 20}},
        {"negative y scale", {100, 50}, {0, 0}, 1, -2, 0, false, {100, 10, 40, 40}},
        {"90 degrees clockwise about the lower left",
         {0, 0},
         {0, 0},
         1,
         1,
         90,
         false,
         {0, -40, 20, 40}},
        {"90 degrees about the centre", {100, 50}, {0.5f, 0.5f}, 1, 1, 90, false, {90, 30, 20, 40}},
        {"ignored anchor places the corner",
         {100, 50},
         {0.5f, 0.5f},
         1,
         1,
         0,
         true,
         {100, 50, 40, 20}},
        {"ignored anchor still turns about it",
         {100, 50},
         {0.5f, 0.5f},
         1,
         1,
         90,
         true,
         {110, 40, 20, 40}},
    };
    for (const BoxCase& c : cases) {
        // Names the failing row, since every row fails on the same source line.
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize({40, 20});
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTransform, RotationIsClockwise) {
    Node* node = Node::create();
    node->setRotation(90);
    // A point on the node's +x axis ends up below the origin.
    expectNear(node->convertToWorldSpace({10, 0}), {0, -10});
    expectNear(node->convertToWorldSpace({0, 10}), {10, 0});
}

TEST_F(NodeTransform, WorldConversionsChainThroughParentsAndInvert) {
    Node* root = Node::create();
    root->setPosition(50, 60);
    root->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(180);
    root->addChild(child);

    // Child's centre (5, 5) sits at parent (10, 0), i.e. world (70, 60).
    expectNear(child->convertToWorldSpace({5, 5}), {70, 60});
    // Rotated half a turn: child +x points to world -x, scaled by 2.
    expectNear(child->convertToWorldSpace({6, 5}), {68, 60});
    const Vec2 points[] = {{0, 0}, {3, -7}, {12.5f, 4}};
    // For instance (0, 0) lies (-5, -5) from the anchor, turns to (5, 5), becomes (15, 5) in the
    // parent and (80, 70) in the world, and must come back as (0, 0).
    for (Vec2 p : points) expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    // The AR variants measure from the anchor point, so the child's centre is their (0, 0).
    expectNear(child->convertToNodeSpaceAR({70, 60}), {0, 0});
    expectNear(child->convertToWorldSpaceAR({0, 0}), {70, 60});

    const AffineTransform identity =
        child->getNodeToWorldTransform() * child->getWorldToNodeTransform();
    EXPECT_NEAR(identity.a, 1, 1e-5f);
    EXPECT_NEAR(identity.d, 1, 1e-5f);
    EXPECT_NEAR(identity.tx, 0, 1e-4f);
    EXPECT_NEAR(identity.ty, 0, 1e-4f);
}

TEST_F(NodeTransform, LayerFillsTheDesignAreaFromItsCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(320, 480));
    // With the anchor ignored, the position below is the layer's lower left corner.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(10, 20);
    expectNear(layer->getBoundingBox(), {10, 20, 320, 480});
}

TEST_F(NodeTransform, CascadingOpacityAndColourMultiplyIntoChildren) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascading by default";
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    // Enabling the flags after the values were set must still update the child. Opacity gives 128
    // * 128 / 255, about 64, and a white child takes the parent's colour unchanged.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}
