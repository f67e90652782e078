/*
 * Drives the slider, toggle, dropdown, scroll view and canvas group from code and through
 * simulated pointers, and checks their values, their change events and what they show. Each test
 * builds its widgets in a fresh UiFixture, whose canvas has one unit per pixel, so layout numbers
 * double as screen coordinates. Listeners append to a local list, which makes a missing, extra or
 * misordered event visible. The slider value and alpha tests are tables: a row holds inputs and
 * expected results, and a slider row runs its steps in sequence on one widget.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps share one slider, so a step starts from the value the previous one left. `argument` is the
// new value for the two setters and the new upper limit for SetMax.
struct SliderStep {
  enum Kind { Set, SetQuietly, SetMax } kind;
  float argument;
  float expectedValue;
  std::vector<float> expectedEvents;  // raised by this step
};

struct SliderCase {
  const char* name;
  bool wholeNumbers;
  std::vector<SliderStep> steps;
};

class SliderValueTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValueTest, TheChangeEventIsRaisedOnlyWhenTheValueDiffers) {
  UiFixture ui;
  SceneObject& o = ui.MakeRect("Volume", 0, 0, 200, 20);
  // No image or fill is attached: the value logic is driven from code alone.
  Slider* slider = o.AddComponent<Slider>();
  slider->minValue = 0.0f;
  slider->maxValue = 10.0f;
  slider->wholeNumbers = GetParam().wholeNumbers;
  std::vector<float> events;
  slider->onValueChanged.AddListener([&](float v) { events.push_back(v); });
  int step = 0;
  for (const SliderStep& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(step++));
    // Cleared for each step, so an empty expectation means that this step was silent.
    events.clear();
    switch (s.kind) {
      case SliderStep::Set:
        slider->SetValue(s.argument);
        break;
      case SliderStep::SetQuietly:
        slider->SetValueWithoutNotify(s.argument);
        break;
      case SliderStep::SetMax:
        // A plain field assignment that raises nothing; the new limit shows in the next value()
        // read.
        slider->maxValue = s.argument;
        break;
    }
    EXPECT_FLOAT_EQ(slider->value(), s.expectedValue);
    EXPECT_EQ(events, s.expectedEvents);
  }
}

// In FromCode, 20 is announced as the clamped 10. After the quiet 3, setting 3 again is no change.
// Lowering the limit to 2 makes that 3 read as 2, and setting 2 then counts as no change as well.
// In WholeNumbers, 2.4 and 1.6 both round to 2, so only the first is announced, and 2.6 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValueTest,
    ::testing::Values(
        SliderCase{"FromCode",
                   false,
                   {{SliderStep::Set, 5.0f, 5.0f, {5.0f}},
                    {SliderStep::Set, 5.0f, 5.0f, {}},
                    {SliderStep::Set, 20.0f, 10.0f, {10.0f}},
                    {SliderStep::Set, 30.0f, 10.0f, {}},  // clamps to the same value
                    {SliderStep::SetQuietly, 3.0f, 3.0f, {}},
                    {SliderStep::Set, 3.0f, 3.0f, {}},
                    {SliderStep::SetMax, 2.0f, 2.0f, {}},  // reads clamped to the new range
                    {SliderStep::Set, 2.0f, 2.0f, {}}}},
        SliderCase{"WholeNumbers",
                   true,
                   {{SliderStep::Set, 2.4f, 2.0f, {2.0f}},
                    {SliderStep::Set, 1.6f, 2.0f, {}},
                    {SliderStep::Set, 2.6f, 3.0f, {3.0f}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The track covers x 100 to 300. Pressing at 150 gives 50 / 200 of the 0 to 4 range, which is 1;
// dragging to 250 gives 150 / 200, which is 3.
TEST(SliderTest, PressingAlongTheTrackSetsTheValueAndTheFillFollows) {
  UiFixture ui;
  SceneObject& o = ui.MakeRect("Sensitivity", 100, 100, 200, 20);
  o.AddComponent<Image>();
  Slider* slider = o.AddComponent<Slider>();
  SceneObject& area = ui.MakeRect("Fill Area", o.transform(), 0, 0, 0, 0);
  // Anchors from corner to corner with no extra size make the area as large as the slider, so the
  // fill can be checked against the slider's own width.
  area.GetComponent<RectTransform>()->anchorMax = Vector2(1.0f);
  // Created without a size; the width checked at the end, 0.75 x 200 = 150, comes from the slider.
  SceneObject& fill = ui.MakeRect("Fill", area.transform(), 0, 0, 0, 0);
  fill.AddComponent<Image>();
  slider->fillRect = fill.GetComponent<RectTransform>();
  slider->maxValue = 4.0f;
  std::vector<float> events;
  slider->onValueChanged.AddListener([&](float v) { events.push_back(v); });

  ui.events->PointerDown(0, {150, 110});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui.events->PointerMove(0, {151, 110});  // a slider drags at once, without the threshold
  ui.events->PointerMove(0, {250, 110});
  ui.events->PointerUp(0, {250, 110});
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  // Looks at the last event only, which leaves open how many the drag raises on the way.
  EXPECT_EQ(events.back(), 3.0f);
  const Rect fillOnScreen = fill.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(fillOnScreen.x, 100.0f, 1e-3f);
  EXPECT_NEAR(fillOnScreen.width, 150.0f, 1e-3f);
}

TEST(ToggleTest, AClickFlipsItAndAGroupKeepsOneOn) {
  UiFixture ui;
  SceneObject& groupObject = ui.MakeRect("Modes", 0, 0, 400, 100);
  ToggleGroup* group = groupObject.AddComponent<ToggleGroup>();
  std::vector<std::string> journal;
  // The order matters: the state is set quietly before the toggle joins the group, and the
  // listener comes last, so building the toggles leaves the journal empty.
  auto make = [&](const char* name, float x, bool on) -> Toggle& {
    SceneObject& t = ui.MakeRect(name, groupObject.transform(), x, 0, 100, 100);
    t.AddComponent<Image>();
    Toggle* toggle = t.AddComponent<Toggle>();
    SceneObject& mark = ui.MakeRect("Checkmark", t.transform(), 0, 0, 10, 10);
    toggle->graphic = mark.AddComponent<Image>();
    toggle->SetIsOnWithoutNotify(on);
    toggle->group = group;
    // Copied into the listener, which outlives this call; the journal belongs to the test and is
    // captured by reference.
    std::string label = name;
    toggle->onValueChanged.AddListener(
        [&journal, label](bool v) { journal.push_back(label + (v ? ":on" : ":off")); });
    return *toggle;
  };
  Toggle& easy = make("Easy", 0, true);
  Toggle& hard = make("Hard", 200, false);

  // x 250 falls in Hard, which covers 200 to 300. The journal also fixes the order: the old toggle
  // reports off before the new one reports on.
  ui.events->Tap({250, 50});
  EXPECT_THAT(journal, ElementsAre("Easy:off", "Hard:on"));
  EXPECT_FALSE(easy.isOn());
  // The checkmark is shown or hidden through the alpha of its canvas tint; the object itself
  // stays.
  EXPECT_FLOAT_EQ(easy.graphic->canvasTint().a, 0.0f);
  EXPECT_FLOAT_EQ(hard.graphic->canvasTint().a, 1.0f);

  journal.clear();
  ui.events->Tap({250, 50});  // the only toggle on stays on
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(hard.isOn());

  // With this set, the tap that was ignored above turns the last toggle off and leaves the group
  // with none on.
  group->allowSwitchOff = true;
  ui.events->Tap({250, 50});
  EXPECT_THAT(journal, ElementsAre("Hard:off"));
}

TEST(DropdownTest, ValueIsClampedShownAndAnnouncedOnlyOnChange) {
  UiFixture ui;
  SceneObject& o = ui.MakeRect("Quality", 0, 0, 200, 40);
  o.AddComponent<Image>();
  Dropdown* dropdown = o.AddComponent<Dropdown>();
  SceneObject& label = ui.MakeRect("Label", o.transform(), 0, 0, 200, 40);
  dropdown->captionText = label.AddComponent<Text>();
  dropdown->AddOptions({"Low", "Medium", "High"});
  std::vector<int> events;
  dropdown->onValueChanged.AddListener([&](int v) { events.push_back(v); });

  dropdown->SetValue(2);
  dropdown->SetValue(2);
  dropdown->SetValue(7);  // past the end: the last entry, which it already shows
  dropdown->SetValueWithoutNotify(0);
  // The braces make a list holding the single value 2, not a list of two zeros.
  EXPECT_EQ(events, std::vector<int>{2});
  EXPECT_EQ(dropdown->value(), 0);
  // The quiet change raised no event but still updated the caption.
  EXPECT_EQ(dropdown->captionText->text, "Low");

  ui.events->Tap({100, 20});
  EXPECT_TRUE(dropdown->IsExpanded());
  // The same point closes the list again, so the open list does not keep the tap from the
  // dropdown.
  ui.events->Tap({100, 20});
  EXPECT_FALSE(dropdown->IsExpanded());
}

TEST(ScrollRectTest, NormalizedPositionReadsAndMovesTheContent) {
  UiFixture ui;
  SceneObject& view = ui.MakeRect("Scroll", 0, 0, 300, 300);
  ScrollRect* scroll = view.AddComponent<ScrollRect>();
  // The content is 600 high in a view of 300, with its lower edge 300 below the view's, so the
  // upper edges meet. The scrollable distance is 600 - 300 = 300 and the local y is -300 x
  // position: 1 gives -300, 0.5 gives -150 and 0 gives 0.
  SceneObject& content = ui.MakeRect("Content", view.transform(), 0, -300, 300, 600);
  scroll->content = content.GetComponent<RectTransform>();
  std::vector<Vector2> events;
  scroll->onValueChanged.AddListener([&](Vector2 p) { events.push_back(p); });

  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // showing the top end
  // Content as wide as the view cannot scroll sideways.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(content.transform().localPosition().y, 0.0f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content.transform().localPosition().y, -150.0f);
  // One event for each of the two setter calls; the reads raise none. The assert also keeps back()
  // from running on an empty list.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FLOAT_EQ(events.back().y, 0.5f);
}

struct AlphaCase {
  const char* name;
  float outer, inner;
  bool innerIgnoresParents;
  bool innerEnabled;
  float expected;
};

class CanvasGroupAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(CanvasGroupAlphaTest, AlphaMultipliesDownTheHierarchy) {
  const AlphaCase& c = GetParam();
  UiFixture ui;
  SceneObject& hud = ui.MakeRect("HUD", 0, 0, 100, 100);
  hud.AddComponent<CanvasGroup>()->alpha = c.outer;
  SceneObject& bar = ui.MakeRect("HealthBar", hud.transform(), 0, 0, 100, 10);
  CanvasGroup* inner = bar.AddComponent<CanvasGroup>();
  inner->alpha = c.inner;
  inner->ignoreParentGroups = c.innerIgnoresParents;
  inner->SetEnabled(c.innerEnabled);
  SceneObject& fill = ui.MakeRect("Fill", bar.transform(), 0, 0, 100, 10);
  Image* image = fill.AddComponent<Image>();
  image->color = Color(1, 1, 1, 0.5f);
  // `fill` has no group of its own, so this value comes entirely from the groups above it.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(fill), c.expected);
  // The image's own 0.5 multiplies in as well: the Multiplies row draws at 0.5 x 0.25 = 0.125.
  EXPECT_FLOAT_EQ(image->DrawColor().a, 0.5f * c.expected);
}

// The zeros are the telling inputs: an outer 0 would blank the second row if the parent still
// counted, and an inner 0 would blank the third if a disabled group did.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGroupAlphaTest,
    ::testing::Values(AlphaCase{"Multiplies", 0.5f, 0.5f, false, true, 0.25f},
                      AlphaCase{"IgnoringParents", 0.0f, 0.8f, true, true, 0.8f},
                      AlphaCase{"DisabledGroupCountsForNothing", 0.5f, 0.0f, false, false, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ghast::testing
