/*
 * Checks how anchors, pivot, sizeDelta and position combine into a rectangle on screen, and what
 * happens to it when scales, parents or the screen change. Expected values are in screen units
 * with the origin at the lower left and y pointing up; the fixture starts with a 1280 by 720
 * screen at scale 1. Placement can be driven from two sides, through the anchored position or
 * through the Transform's local position, and the tests check that each follows the other. Tests
 * that change the screen read the Transforms and canvas scale after a canvas refresh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace ghast::testing {
namespace {

// The checks don't stop at the first mismatch, so all four fields are reported. A failure points
// at this helper rather than at the calling line.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// expectedScreen gives the lower-left corner and the size on the 1280 by 720 screen.
struct PlacementCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expectedScreen;
};

class RectPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot point then sits
// at the anchored position, measured from the anchors.
TEST_P(RectPlacementTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
  const PlacementCase& c = GetParam();
  UiFixture ui;
  SceneObject& o = ui.tw->CreateObject("Element", &ui.canvas->transform());
  RectTransform* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->sizeDelta = c.sizeDelta;
  // Comes after the anchors and pivot because the position is measured against them. The checks at
  // the end read it back to prove the round trip.
  rt->SetAnchoredPosition(c.anchoredPosition);
  ExpectRect(rt->ScreenRect(), c.expectedScreen);
  EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
}

// In "TopRightCorner" the pivot lands at (1280 - 10, 720 - 10) = (1270, 710), and taking off the
// size of 50 gives (1220, 660). In "StretchedWithMargins" the negative sizeDelta shrinks 1280 by
// 720 to 1260 by 700, leaving 10 on each side. "BottomBarStretchedAcross" takes its width from the
// anchors and its height of 80 from sizeDelta alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlacementTest,
    ::testing::Values(
        PlacementCase{"Centred",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {100, 100},
                      {0, 0},
                      {590, 310, 100, 100}},
        PlacementCase{
            "TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {1220, 660, 50, 50}},
        PlacementCase{"StretchedWithMargins",
                      {0, 0},
                      {1, 1},
                      {0.5f, 0.5f},
                      {-20, -20},
                      {0, 0},
                      {10, 10, 1260, 700}},
        PlacementCase{"BottomBarStretchedAcross",
                      {0, 0},
                      {1, 0},
                      {0.5f, 0},
                      {0, 80},
                      {0, 20},
                      {0, 20, 1280, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformTest, PlacementFollowsTheTransformsLocalPosition) {
  // Menus slide elements by tweening the Transform's local position on one axis.
  UiFixture ui;
  SceneObject& o = ui.MakeRect("Panel", 100, 100, 200, 50);
  RectTransform* rt = o.GetComponent<RectTransform>();
  Vector3 p = o.transform().localPosition();
  // Shifts the present value instead of setting an absolute one, so the test does not depend on
  // where the parent's origin lies. Both the screen rectangle and the anchored position must go
  // from 100 to 100 - 700 = -600.
  p.y -= 700.0f;
  o.transform().SetLocalPosition(p);
  ExpectRect(rt->ScreenRect(), {100, -600, 200, 50});
  EXPECT_NEAR(rt->anchoredPosition().y, -600.0f, 1e-3f);
}

TEST(RectTransformTest, DrawnSizeFollowsLocalScaleDownTheHierarchy) {
  UiFixture ui;
  SceneObject& parent = ui.MakeRect("Popup", 0, 0, 400, 400);
  SceneObject& child = ui.MakeRect("Button", parent.transform(), 100, 100, 100, 100);
  // Scaling works about the parent's lower-left corner at (0, 0), so the child's offset shrinks
  // along with its size: 100 becomes 50 in both.
  parent.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {50, 50, 50, 50});
  // Flattened on one axis (a popup before it pops open): no area, and no point inside.
  parent.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(child.GetComponent<RectTransform>()->ScreenRect().height, 0.0f);
  // The point lies on the line that the child has collapsed to, and still counts as outside.
  EXPECT_FALSE(child.GetComponent<RectTransform>()->ContainsScreenPoint({150, 0}));
}

TEST(RectTransformTest, ScreenPointsMapIntoARotatedElement) {
  UiFixture ui;
  SceneObject& o = ui.tw->CreateObject("Needle", &ui.canvas->transform());
  RectTransform* rt = o.AddComponent<RectTransform>();
  rt->sizeDelta = {200, 20};
  // The long side now runs along the screen's y axis. A point 90 above the centre is 90 along
  // local x, within the half-length of 100; a point 90 to the right is 90 away on local y, far
  // beyond the half-height of 10.
  o.transform().SetLocalEulerAngles({0, 0, 90});
  // Centred at (640, 360) and turned upright: 20 wide, 200 tall on screen.
  EXPECT_TRUE(rt->ContainsScreenPoint({640, 450}));
  EXPECT_FALSE(rt->ContainsScreenPoint({730, 360}));
  Vector2 local;
  // Asserted, because local is only worth checking if the mapping succeeded. The result is
  // measured from the pivot, here the centre.
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({640, 450}, local));
  EXPECT_NEAR(local.x, 90.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

// match weighs the two ratios of screen to reference: 0 takes the width's, 1 the height's, and
// values between blend them.
struct ScaleCase {
  const char* name;
  int screenW, screenH;
  Vector2 reference;
  float match;
  float expectedScale;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ReferenceResolutionStretchesToTheScreen) {
  const ScaleCase& c = GetParam();
  UiFixture ui;
  Screen::Of(ui.tw.world()).SetResolution(c.screenW, c.screenH);
  ui.canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  ui.canvas->referenceResolution = c.reference;
  ui.canvas->matchWidthOrHeight = c.match;
  // Has to follow the changes to resolution and scale mode, as it brings the applied scale and
  // canvas size up to date for the checks below.
  ui.canvas->Refresh();
  EXPECT_NEAR(ui.canvas->appliedScaleFactor(), c.expectedScale, 1e-4f);
  // The canvas size is in canvas units, so it shrinks as the scale grows: 1280 at scale 2 leaves a
  // width of 640.
  EXPECT_NEAR(ui.canvas->size().x * c.expectedScale, static_cast<float>(c.screenW), 1e-2f);
  // A full-screen element still covers the whole screen.
  SceneObject& full = ui.MakeRect("Fader", 0, 0, 0, 0);
  RectTransform* rt = full.GetComponent<RectTransform>();
  // Only the upper anchor moves. With the lower one at the origin and a size of 0, the rectangle
  // spans the whole canvas.
  rt->anchorMax = Vector2(1.0f);
  ExpectRect(rt->ScreenRect(),
             {0, 0, static_cast<float>(c.screenW), static_cast<float>(c.screenH)});
}

// For 1280 by 720 against 640 by 720 the ratios are 2 in width and 1 in height. Halfway in log
// space gives sqrt(2 * 1), about 1.414, where a plain average would give 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleTest,
    ::testing::Values(ScaleCase{"DoubleSize", 1600, 1200, {800, 600}, 0.0f, 2.0f},
                      ScaleCase{"MatchWidth", 1280, 720, {640, 720}, 0.0f, 2.0f},
                      ScaleCase{"MatchHeight", 1280, 720, {640, 720}, 1.0f, 1.0f},
                      ScaleCase{
                          "HalfwayBlendsInLogSpace", 1280, 720, {640, 720}, 0.5f, std::sqrt(2.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasTest, AResizedScreenKeepsCornerElementsInTheirCorners) {
  UiFixture ui;
  SceneObject& o = ui.tw->CreateObject("PauseButton", &ui.canvas->transform());
  RectTransform* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(1.0f);
  rt->sizeDelta = {60, 60};
  rt->SetAnchoredPosition({-20, -20});
  Screen::Of(ui.tw.world()).SetResolution(1920, 1080);
  ui.canvas->Refresh();
  // The element keeps its size and its distance of 20 from the corner: 1920 - 20 - 60 = 1840 and
  // 1080 - 20 - 60 = 1000.
  ExpectRect(rt->ScreenRect(), {1840, 1000, 60, 60});
  EXPECT_NEAR(rt->anchoredPosition().x, -20.0f, 1e-3f);
}

// The shape of the play HUD's health bar: a full-screen "HUD" panel, a frame hung from its
// upper-left corner by its own upper-left corner (pivot (0, 1)), and a fill stretched over the
// frame that was given no position of its own, as a scene file leaves it.
struct HealthBarRig {
  // Builds from the outside in, since each object needs its parent's transform. The rig only
  // points at components created through the fixture, so it must not be used after the fixture is
  // gone.
  explicit HealthBarRig(UiFixture& ui) {
    SceneObject& hudObject = ui.tw->CreateObject("HUD", &ui.canvas->transform());
    hud = hudObject.AddComponent<RectTransform>();
    hud->anchorMin = Vector2(0.0f);
    hud->anchorMax = Vector2(1.0f);
    hud->sizeDelta = Vector2(0.0f);
    SceneObject& frameObject = ui.tw->CreateObject("HealthBar", &hudObject.transform());
    frame = frameObject.AddComponent<RectTransform>();
    frame->anchorMin = frame->anchorMax = frame->pivot = Vector2(0.0f, 1.0f);
    frame->sizeDelta = {360, 28};
    // Puts the frame's top at 720 - 40 = 680 and its bottom at 680 - 28 = 652 on the starting
    // screen.
    frame->SetAnchoredPosition({40, -40});
    SceneObject& fillObject = ui.tw->CreateObject("HealthSlider", &frameObject.transform());
    fill = fillObject.AddComponent<RectTransform>();
    fill->anchorMin = Vector2(0.0f);
    fill->anchorMax = Vector2(1.0f);
    fill->sizeDelta = Vector2(0.0f);
  }
  RectTransform* hud = nullptr;
  RectTransform* frame = nullptr;
  RectTransform* fill = nullptr;
};

// All three settings are applied together. Each row after the first alters just one of them, so a
// failing row names the kind of change that broke.
struct LayoutChange {
  const char* name;
  int screenW, screenH;     // the screen after the change
  Vector2 frameSizeDelta;   // the frame's size after the change
  Vector2 hudSizeDelta;     // the HUD panel's margins after the change
  Rect expectedFrame;       // on screen
};

class RectLayoutTest : public ::testing::TestWithParam<LayoutChange> {};

TEST_P(RectLayoutTest, ChildrenKeepTheirAnchoredPositionWhenParentsOrTheScreenChange) {
  const LayoutChange& c = GetParam();
  UiFixture ui;
  HealthBarRig bar(ui);
  // Before any change the fill covers the frame exactly.
  ExpectRect(bar.frame->ScreenRect(), {40, 652, 360, 28});
  ExpectRect(bar.fill->ScreenRect(), bar.frame->ScreenRect());

  Screen::Of(ui.tw.world()).SetResolution(c.screenW, c.screenH);
  // Plain assignments with no layout call after them, so the screen rectangles checked next must
  // be worked out from the current values and not from Transforms laid out earlier.
  bar.frame->sizeDelta = c.frameSizeDelta;
  bar.hud->sizeDelta = c.hudSizeDelta;
  // Screen queries follow at once, before any canvas refresh.
  ExpectRect(bar.frame->ScreenRect(), c.expectedFrame);
  ExpectRect(bar.fill->ScreenRect(), c.expectedFrame);
  // The refresh brings the Transforms along without moving anything on screen.
  ui.canvas->Refresh();
  ExpectRect(bar.frame->ScreenRect(), c.expectedFrame);
  ExpectRect(bar.fill->ScreenRect(), c.expectedFrame);
  EXPECT_NEAR(bar.frame->anchoredPosition().x, 40.0f, 1e-3f);
  EXPECT_NEAR(bar.frame->anchoredPosition().y, -40.0f, 1e-3f);
  EXPECT_NEAR(bar.fill->anchoredPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(bar.fill->anchoredPosition().y, 0.0f, 1e-3f);
  // The fill's pivot is its centre while its parent's origin is the frame's upper-left corner, so
  // a frame of 360 by 28 gives (180, -14). Read after the refresh, which is what updates the
  // Transforms.
  const Vector3 fillLocal = bar.fill->transform().localPosition();
  EXPECT_NEAR(fillLocal.x, c.frameSizeDelta.x / 2.0f, 1e-3f);  // the frame's centre, from its
  EXPECT_NEAR(fillLocal.y, -c.frameSizeDelta.y / 2.0f, 1e-3f);  // upper-left pivot
}

// The frame's bottom is the screen height less 40 less its own height: 450 - 40 - 28 = 382 for
// "SmallerScreen". With margins the HUD's upper-left corner moves to (20, 700), which gives x = 20
// + 40 = 60 and y = 700 - 40 - 28 = 632.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutChange{"NothingChanges", 1280, 720, {360, 28}, {0, 0}, {40, 652, 360, 28}},
        LayoutChange{"SmallerScreen", 800, 450, {360, 28}, {0, 0}, {40, 382, 360, 28}},
        LayoutChange{"LargerScreen", 1920, 1080, {360, 28}, {0, 0}, {40, 1012, 360, 28}},
        LayoutChange{"FrameResizedInCode", 1280, 720, {200, 40}, {0, 0}, {40, 640, 200, 40}},
        // 20 units of margin on each side of the HUD panel move its upper-left corner inwards.
        LayoutChange{"HudPanelGetsMargins", 1280, 720, {360, 28}, {-40, -40}, {60, 632, 360, 28}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayoutTest, TweenedLocalPositionsSurviveALayoutChange) {
  // A menu slid off screen by a local-position tween stays slid when the screen changes.
  UiFixture ui;
  HealthBarRig bar(ui);
  Vector3 p = bar.frame->transform().localPosition();
  p.x -= 500.0f;
  bar.frame->transform().SetLocalPosition(p);
  Screen::Of(ui.tw.world()).SetResolution(800, 450);
  ui.canvas->Refresh();
  // The slide has become part of the anchored position, 40 - 500 = -460. A refresh that restored
  // the 40 set at creation would undo the tween.
  EXPECT_NEAR(bar.frame->anchoredPosition().x, -460.0f, 1e-3f);
  ExpectRect(bar.frame->ScreenRect(), {-460, 382, 360, 28});
  ExpectRect(bar.fill->ScreenRect(), {-460, 382, 360, 28});
}

TEST(RectLayoutTest, AnElementOutsideAnyRectangleKeepsItsTransform) {
  // A bar over a zombie's head hangs from a 3D object: its Transform alone places it.
  UiFixture ui;
  SceneObject& zombie = ui.tw->CreateObject("Zombie");
  SceneObject& barObject = ui.tw->CreateObject("HealthBar", &zombie.transform());
  // Set before the RectTransform is added, so neither adding it nor the explicit Relayout may
  // replace this height with one derived from anchors.
  barObject.transform().SetLocalPosition({0.0f, 2.15f, 0.0f});
  RectTransform* bar = barObject.AddComponent<RectTransform>();
  bar->sizeDelta = {100, 10};
  bar->Relayout();
  EXPECT_NEAR(barObject.transform().localPosition().y, 2.15f, 1e-5f);
}

TEST(CanvasTest, SetAnchorsKeepsTheAnchoredPosition) {
  UiFixture ui;
  SceneObject& o = ui.MakeRect("Fill", 30, 40, 10, 10);
  RectTransform* rt = o.GetComponent<RectTransform>();
  // The anchor point moves from the lower-left corner to the centre at (640, 360). Since the
  // offset of (30, 40) is kept, the element itself jumps on screen, to (670, 400).
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  EXPECT_NEAR(rt->anchoredPosition().x, 30.0f, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 40.0f, 1e-3f);
  ExpectRect(rt->ScreenRect(), {670, 400, 10, 10});
}

}  // namespace
}  // namespace ghast::testing
