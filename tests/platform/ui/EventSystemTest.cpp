/*
 * Feeds synthetic pointer input into a scene built by a fixture and checks which objects react, in
 * which order and with what side effects. Buttons report through click counters handed to them at
 * creation, while probes append to a shared journal whose exact sequence is compared. A tap goes
 * in as one call; presses that move or are released elsewhere are spelled out as down, move and up
 * calls carrying the same pointer id. Further tests follow the same input into scrolling,
 * selection and button tints, where some results are read only after a frame has been stepped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

// Journals every pointer event it gets as "label:Event".
class PointerProbe : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  // Not owned. It has to be set before the first event arrives, because Note dereferences it
  // unchecked, and it must stay alive for as long as events can reach the probe.
  std::vector<std::string>* journal = nullptr;
  // Tells probes apart in the journal; it starts as the object's name, and a test may overwrite it
  // when one object carries two probes.
  std::string label;
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }

 private:
  void Note(const char* what) { journal->push_back(label + ":" + what); }
};

// Returns the probe so that a caller can relabel it. Both fields are filled here, before any input
// is sent, which is what makes Note usable.
PointerProbe& AddProbe(SceneObject& o, std::vector<std::string>& journal) {
  PointerProbe* p = o.AddComponent<PointerProbe>();
  p->journal = &journal;
  p->label = o.name();
  return *p;
}

TEST(EventSystemTest, ATapReachesTheTopmostButtonAndNotTheOneUnderIt) {
  UiFixture ui;
  int under = 0, top = 0;
  ui.MakeButton("Under", 100, 100, 200, 100, &under);
  ui.MakeButton("Top", 150, 120, 200, 100, &top);  // later sibling: drawn over "Under"
  // "Under" spans x 100 to 300 and y 100 to 200, "Top" spans x 150 to 350 and y 120 to 220, so
  // this point lies in both and only the drawing order separates them.
  ui.events->Tap({200, 150});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(under, 0);
  ui.events->Tap({120, 110});  // only "Under" is there
  EXPECT_EQ(under, 1);
  EXPECT_EQ(top, 1);
}

TEST(EventSystemTest, AHigherSortingOrderWinsOverSiblingOrder) {
  UiFixture ui;
  Canvas& popups = ui.MakeCanvas("Popups", 10);
  int inPopup = 0, inHud = 0;
  // The popup canvas comes first in the scene, yet sorts above the HUD canvas made later.
  Canvas& hud = ui.MakeCanvas("Hud", 0);
  // Both buttons cover the same square from 0 to 100, so the tap hits both and the canvas orders,
  // 10 against 0, decide. Sibling order alone would favour "Fire".
  ui.MakeButton("Close", popups.transform(), 0, 0, 100, 100, &inPopup);
  ui.MakeButton("Fire", hud.transform(), 0, 0, 100, 100, &inHud);
  ui.events->Tap({50, 50});
  EXPECT_EQ(inPopup, 1);
  EXPECT_EQ(inHud, 0);
}

// One row sets the panel's group and its button's picture, then gives the clicks expected on each
// button. A tap clicks at most one of them; 0 and 0 means that it was swallowed.
struct GroupCase {
  const char* name;
  float alpha;
  bool interactable;
  bool blocksRaycasts;
  // Goes to the Image of the panel's button, not to the group.
  bool topIsRaycastTarget;
  int expectedTopClicks;
  int expectedUnderClicks;
};

class CanvasGroupTapTest : public ::testing::TestWithParam<GroupCase> {};

// A panel with its own button sits over a button of the screen below it.
TEST_P(CanvasGroupTapTest, GroupsDecideWhetherATapPassesThrough) {
  const GroupCase& c = GetParam();
  UiFixture ui;
  int under = 0, top = 0;
  ui.MakeButton("Under", 0, 0, 200, 200, &under);
  // The panel's bare rectangle must not catch taps itself: the last row expects a tap that misses
  // "Top" to reach "Under" although the panel covers it too.
  SceneObject& panel = ui.MakeRect("Panel", 0, 0, 400, 400);
  CanvasGroup* group = panel.AddComponent<CanvasGroup>();
  group->alpha = c.alpha;
  group->interactable = c.interactable;
  group->blocksRaycasts = c.blocksRaycasts;
  Button& b = ui.MakeButton("Top", panel.transform(), 0, 0, 200, 200, &top);
  b.GetComponent<Image>()->raycastTarget = c.topIsRaycastTarget;
  ui.events->Tap({100, 100});
  EXPECT_EQ(top, c.expectedTopClicks);
  EXPECT_EQ(under, c.expectedUnderClicks);
}

// Alpha has no say in hit testing: a group at 0 still catches the tap if it blocks raycasts. A
// group that blocks but is not interactable is still hit, so neither button is clicked. The row
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGroupTapTest,
    ::testing::Values(GroupCase{"Plain", 1.0f, true, true, true, 1, 0},
                      GroupCase{"NotBlockingLetsTheTapThrough", 1.0f, true, false, true, 0, 1},
                      GroupCase{"HiddenAndNotBlocking", 0.0f, true, false, true, 0, 1},
                      GroupCase{"HiddenButBlockingStillCatchesIt", 0.0f, true, true, true, 1, 0},
                      GroupCase{"NotInteractableSwallowsTheTap", 1.0f, false, true, true, 0, 0},
                      GroupCase{"NoRaycastTargetLetsTheTapThrough", 1.0f, true, true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventSystemTest, AGroupThatIgnoresItsParentsBlocksUnderANonBlockingOne) {
  UiFixture ui;
  int under = 0, top = 0;
  ui.MakeButton("Under", 0, 0, 200, 200, &under);
  SceneObject& outer = ui.MakeRect("Outer", 0, 0, 400, 400);
  outer.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  SceneObject& inner = ui.MakeRect("Inner", outer.transform(), 0, 0, 400, 400);
  CanvasGroup* own = inner.AddComponent<CanvasGroup>();
  // Cuts the inner group off from the outer one. Without it the outer group's blocksRaycasts =
  // false would apply to "Top" as well, and the tap would fall through to "Under". The inner
  // group's own blocksRaycasts stays at its default, which has to be blocking for this to pass.
  own->ignoreParentGroups = true;
  ui.MakeButton("Top", inner.transform(), 0, 0, 200, 200, &top);
  ui.events->Tap({100, 100});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(under, 0);
}

TEST(EventSystemTest, APopupFlattenedToZeroScaleTakesNoTaps) {
  UiFixture ui;
  int under = 0, popup = 0;
  ui.MakeButton("Under", 0, 0, 200, 200, &under);
  SceneObject& panel = ui.MakeRect("Popup", 0, 0, 400, 400);
  ui.MakeButton("Ok", panel.transform(), 0, 0, 200, 200, &popup);
  // Only y is zero, which is enough to leave "Ok" without area, as it inherits the scale from its
  // parent.
  panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  ui.events->Tap({100, 100});
  EXPECT_EQ(popup, 0);
  EXPECT_EQ(under, 1);
}

TEST(EventSystemTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
  UiFixture ui;
  std::vector<std::string> journal;
  SceneObject& slot = ui.MakeRect("Slot", 0, 0, 200, 200);
  AddProbe(slot, journal);
  SceneObject& icon = ui.MakeRect("Icon", slot.transform(), 50, 50, 100, 100);
  icon.AddComponent<Image>();  // the picture is hit; the slot holds the handlers
  // The icon has no handlers, so each event climbs to the slot. The trailing Exit belongs to the
  // tap: lifting the pointer also ends its hover.
  ui.events->Tap({100, 100});
  EXPECT_THAT(journal,
              ElementsAre("Slot:Enter", "Slot:Down", "Slot:Up", "Slot:Click", "Slot:Exit"));
}

TEST(EventSystemTest, AHandlerOnTheHitObjectIsPreferredAndEveryHandlerThereIsCalled) {
  UiFixture ui;
  std::vector<std::string> journal;
  SceneObject& parent = ui.MakeRect("Parent", 0, 0, 200, 200);
  AddProbe(parent, journal);
  SceneObject& hit = ui.MakeRect("Hit", parent.transform(), 0, 0, 100, 100);
  hit.AddComponent<Image>();
  // Both probes would otherwise be labelled "Hit" and their entries could not be told apart.
  AddProbe(hit, journal).label = "HitA";
  AddProbe(hit, journal).label = "HitB";
  ui.events->PointerDown(0, {50, 50});
  journal.clear();  // enter went to both objects (checked below)
  ui.events->PointerUp(0, {50, 50});
  // Up and Click stop at the first object with handlers, so the parent sees neither, and there the
  // probes run in the order they were added. Exit differs: it goes to every hovered object up the
  // hierarchy, child first.
  EXPECT_THAT(journal, ElementsAre("HitA:Up", "HitB:Up", "HitA:Click", "HitB:Click", "HitA:Exit",
                                   "HitB:Exit", "Parent:Exit"));
}

TEST(EventSystemTest, ReleasingElsewhereSendsUpToThePressedObjectWithoutAClick) {
  UiFixture ui;
  std::vector<std::string> journal;
  SceneObject& a = ui.MakeRect("A", 0, 0, 100, 100);
  a.AddComponent<Image>();
  AddProbe(a, journal);
  SceneObject& b = ui.MakeRect("B", 300, 0, 100, 100);
  b.AddComponent<Image>();
  AddProbe(b, journal);
  // Any id will do here, but all three calls must use the same one, since it ties the move and the
  // release to this press.
  ui.events->PointerDown(3, {50, 50});
  ui.events->PointerMove(3, {350, 50});
  ui.events->PointerUp(3, {350, 50});
  // The pressed object is remembered across the move, so A gets its Up even after B was entered. B
  // was never pressed and gets no Up, and with press and release on different objects nobody gets
  // a Click.
  EXPECT_THAT(journal, ElementsAre("A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up", "B:Exit"));
}

TEST(EventSystemTest, TheMouseLeavesOnlyWhatItNoLongerHovers) {
  UiFixture ui;
  std::vector<std::string> journal;
  SceneObject& menu = ui.MakeRect("Menu", 0, 0, 400, 400);
  menu.AddComponent<Image>();
  AddProbe(menu, journal);
  SceneObject& item = ui.MakeRect("Item", menu.transform(), 0, 0, 100, 100);
  item.AddComponent<Image>();
  AddProbe(item, journal);
  // With this id, moves alone produce hover events; no button is pressed in this test.
  const int mouse = EventSystem::kMousePointerId;
  ui.events->PointerMove(mouse, {50, 50});    // onto the item (inside the menu)
  ui.events->PointerMove(mouse, {300, 300});  // off the item, still on the menu
  ui.events->PointerMove(mouse, {900, 600});  // off everything
  // Entering the item also enters the menu around it, child first. The second move therefore
  // brings no new Menu:Enter, only the item's Exit.
  EXPECT_THAT(journal, ElementsAre("Item:Enter", "Menu:Enter", "Item:Exit", "Menu:Exit"));
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(mouse));
}

TEST(EventSystemTest, AClickThatDestroysItsOwnPanelEndsThePointerCleanly) {
  UiFixture ui;
  SceneObject& panel = ui.MakeRect("WinPanel", 0, 0, 300, 300);
  Button& close = ui.MakeButton("Close", panel.transform(), 0, 0, 100, 100, nullptr);
  World& world = ui.tw.world();
  // Destroys the button while its own click is still being delivered. After the first tap, panel
  // and close refer to destroyed objects and must not be used again.
  close.onClick.AddListener([&world, &panel] { world.DestroyNow(&panel); });
  int under = 0;
  ui.events->Tap({50, 50});
  // Placed where the destroyed button was, so the second tap shows that the pointer no longer
  // holds on to the old target.
  ui.MakeButton("Under", 0, 0, 100, 100, &under);
  ui.events->Tap({50, 50});
  EXPECT_EQ(under, 1);
  ui.tw.StepFrames(1);
}

// moveBy is the upward pointer travel between press and release; expectedContentShift is the
// resulting change in the content's local y.
struct DragCase {
  const char* name;
  float moveBy;
  bool expectClick;
  float expectedContentShift;
};

class ScrollListTest : public ::testing::TestWithParam<DragCase> {};

// An entry button inside a scrolling list: a short wobble still clicks it, a real drag scrolls
// the list instead.
TEST_P(ScrollListTest, DraggingAnEntryScrollsTheListInsteadOfClickingIt) {
  const DragCase& c = GetParam();
  UiFixture ui;
  SceneObject& view = ui.MakeRect("Scroll", 0, 0, 300, 300);
  view.AddComponent<Image>();
  ScrollRect* scroll = view.AddComponent<ScrollRect>();
  // The content is 600 tall in a view of 300 and starts with its top edge level with the view's.
  // It can rise by 600 - 300 = 300 before its bottom edge meets the view's, which is why a drag of
  // 500 stops at 300.
  SceneObject& content = ui.MakeRect("Content", view.transform(), 0, -300, 300, 600);
  scroll->content = content.GetComponent<RectTransform>();
  scroll->horizontal = false;
  int clicks = 0;
  // On screen the entry starts at -300 + 450 = 150 and ends at 250, so the press at y 200 lands in
  // its middle.
  ui.MakeButton("Entry", content.transform(), 0, 450, 300, 100, &clicks);
  const float before = content.transform().localPosition().y;
  ui.events->PointerDown(0, {150, 200});
  ui.events->PointerMove(0, {150, 200 + c.moveBy});
  ui.events->PointerUp(0, {150, 200 + c.moveBy});
  // In the "Drag" row the pointer ends at 260 and the entry has moved along to 210 to 310, so the
  // release is still over it; the click is dropped because of the drag, not because of a miss. The
  // content follows the full 60, with nothing deducted for the distance before scrolling began.
  EXPECT_EQ(clicks, c.expectClick ? 1 : 0);
  EXPECT_NEAR(content.transform().localPosition().y - before, c.expectedContentShift, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollListTest,
    ::testing::Values(DragCase{"Wobble", 4.0f, true, 0.0f}, DragCase{"Drag", 60.0f, false, 60.0f},
                      DragCase{"PastTheEndStopsAtTheEnd", 500.0f, false, 300.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventSystemTest, ADisabledScrollViewStaysStill) {
  UiFixture ui;
  SceneObject& view = ui.MakeRect("Scroll", 0, 0, 300, 300);
  view.AddComponent<Image>();
  ScrollRect* scroll = view.AddComponent<ScrollRect>();
  SceneObject& content = ui.MakeRect("Content", view.transform(), 0, -300, 300, 600);
  scroll->content = content.GetComponent<RectTransform>();
  // The 100-unit drag below is longer than the 60 that scrolls an enabled view in the cases above,
  // so only this switch keeps the content at -300.
  scroll->SetEnabled(false);
  ui.events->PointerDown(0, {150, 100});
  ui.events->PointerMove(0, {150, 200});
  ui.events->PointerUp(0, {150, 200});
  EXPECT_FLOAT_EQ(content.transform().localPosition().y, -300.0f);
}

TEST(EventSystemTest, SelectionFollowsPressesAndTheFirstSelectedObject) {
  UiFixture ui;
  Button& play = ui.MakeButton("Play", 0, 0, 100, 100, nullptr);
  Button& quit = ui.MakeButton("Quit", 200, 0, 100, 100, nullptr);
  // Must be set before the first frame, because it is picked up when the event system starts.
  ui.events->firstSelectedGameObject = &play.sceneObject();
  ui.tw.StepFrames(1);  // the event system starts
  EXPECT_EQ(ui.events->currentSelectedGameObject(), &play.sceneObject());
  EXPECT_EQ(play.currentSelectionState(), SelectionState::Selected);

  ui.events->Tap({250, 50});
  EXPECT_EQ(ui.events->currentSelectedGameObject(), &quit.sceneObject());
  EXPECT_EQ(play.currentSelectionState(), SelectionState::Normal);

  ui.events->Tap({700, 500});  // empty screen
  EXPECT_EQ(ui.events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(EventSystem::current(), ui.events);
}

TEST(EventSystemTest, ButtonTintsFollowThePressAndTheInteractableSwitch) {
  UiFixture ui;
  Button& b = ui.MakeButton("Upgrade", 0, 0, 100, 100, nullptr);
  Image* image = b.GetComponent<Image>();
  image->color = Color(1, 0, 0, 1);  // game code's colour survives every tint
  ui.events->PointerDown(0, {50, 50});
  EXPECT_EQ(image->canvasTint(), b.colors.pressedColor);
  // The tint is stored apart from color and multiplied in for drawing, so pressing never
  // overwrites what game code assigned.
  EXPECT_EQ(image->DrawColor(), Color(1, 0, 0, 1) * b.colors.pressedColor);
  ui.events->PointerUp(0, {50, 50});
  // Only the loss of the pressed tint is checked; which tint replaces it is left open.
  EXPECT_NE(image->canvasTint(), b.colors.pressedColor);
  b.interactable = false;
  ui.tw.StepFrames(1);
  EXPECT_EQ(image->canvasTint(), b.colors.disabledColor);
  EXPECT_EQ(image->color, Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace ghast::testing
