/*
 * Loads player objects from template data and checks what comes out of them. One test instantiates
 * the shipped player template and follows the references between its components after they have
 * run. The others build small templates from inline JSON, to show which spellings of keys and
 * curves are accepted and that bad ones stop the instantiation with a message naming the field.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "platform/render/BlurEffect.h"

namespace ghast::testing {
namespace {

// Wraps an array of objects in a whole template document. A bad field value does not count as an
// error at this stage; it shows when the template is instantiated.
std::shared_ptr<Template> TemplateOf(const std::string& objects) {
  std::vector<ContentError> errors;
  auto made = Template::FromJson(Json::parse(R"({"objects": )" + objects + "}"), "Test", errors);
  // A fatal assertion cannot be used in a function that returns a value, so a failure is recorded
  // and the result still returned.
  EXPECT_TRUE(errors.empty());
  return made;
}

TEST(PlayerContentTest, ThePlayerTemplateWiresItselfUp) {
  TestWorld tw;
  MakeFloor(tw.world());
  std::string problem;
  auto player = AssetCache::Of(tw.world()).Load<Template>("templates/Player.json", problem);
  ASSERT_TRUE(player) << problem;
  SceneObject* root = Instantiate(tw.world(), *player);
  ASSERT_TRUE(root);
  // The components find each other when they first run, so the references below are not checked
  // before some frames have passed.
  tw.StepFrames(2);
  // A clean log shows that no component complained about something it could not find.
  EXPECT_EQ(tw.log().Count(LogLevel::Warning) + tw.log().Count(LogLevel::Error), 0u);

  auto* controller = root->GetComponent<GambitFPSController>();
  ASSERT_TRUE(controller);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(controller->charController.get(), root->GetComponent<CharacterController>());
  CameraController* camera = controller->camController.get();
  ASSERT_TRUE(camera);
  EXPECT_EQ(controller->_camera->sceneObject().tag(), "MainCamera");
  // Addresses are compared, as the view camera and its controller must sit on the very same
  // object.
  EXPECT_EQ(&controller->_camera->sceneObject(), &camera->sceneObject());
  ASSERT_TRUE(camera->weaponCamera);
  EXPECT_EQ(camera->weaponCamera->transform().parent(), &camera->transform());
  EXPECT_FALSE(camera->sceneObject().GetComponent<BlurEffect>()->enabled());
  EXPECT_TRUE(gc_StateManager::Instance->sensorCollider);
  // The input record keeps its defaults where the template says nothing.
  EXPECT_EQ(controller->Inputs.shootKey, KeyCode::Mouse0);
  EXPECT_EQ(controller->Inputs.ironSightInputKey, KeyCode::Mouse1);
  EXPECT_EQ(controller->Inputs.ZoomOutKey, KeyCode::KeypadMinus);
  EXPECT_EQ(controller->Inputs.ZoomInKey, KeyCode::KeypadPlus);
  EXPECT_EQ(controller->Inputs.NextWeaponButton, "NextWeapon");
}

TEST(PlayerContentTest, KeysAndBobCurvesReadFromFiles) {
  TestWorld tw;
  // Keys may be given by name in either case style, by number, or in the bracketed form for the
  // keypad: 99 reads as C and "[-]" as KeypadMinus.
  auto made = TemplateOf(R"([{"id": 1, "components": [
      {"type": "GambitFPSController", "fields": {"Inputs": {
         "jumpKey": "space", "crouchKey": 99, "runKey": "LeftShift", "ReloadKey": "[-]"}}},
      {"type": "CameraController", "fields": {"_cameraHeadBob": {"animationCurve": [
         {"time": 0, "value": 0}, {"time": 1, "value": 2, "inTangent": 0, "outTangent": 0}]}}}]}])");
  SceneObject* copy = Instantiate(tw.world(), *made);
  ASSERT_TRUE(copy);
  const GambitFPSInputs& inputs = copy->GetComponent<GambitFPSController>()->Inputs;
  EXPECT_EQ(inputs.jumpKey, KeyCode::Space);
  EXPECT_EQ(inputs.crouchKey, KeyCode::C);
  EXPECT_EQ(inputs.runKey, KeyCode::LeftShift);
  EXPECT_EQ(inputs.ReloadKey, KeyCode::KeypadMinus);
  const AnimationCurve& curve =
      copy->GetComponent<CameraController>()->_cameraHeadBob.animationCurve;
  ASSERT_EQ(curve.keyCount(), 2u);
  EXPECT_FLOAT_EQ(curve.LastKeyTime(), 1.0f);
  // Halfway between values 0 and 2 with flat tangents the curve gives 1. The first key names no
  // tangents, so this also relies on them defaulting to 0.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
}

TEST(PlayerContentTest, BadKeysAndCurvesAreRefusedWithTheirPlace) {
  struct Case {
    const char* fields;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"Inputs": {"jumpKey": "warp"}})", "no key named \"warp\""},
      {R"({"Inputs": {"jumpKey": 9999}})", "key code out of range"},
      {R"({"Inputs": {"jumpKey": true}})", "expected a key code or key name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // A new world for each case, so the log searched below holds this case's messages and none
    // from an earlier one.
    TestWorld tw;
    auto made = TemplateOf(
        std::string(R"([{"id": 1, "components": [{"type": "GambitFPSController", "fields": )") +
        c.fields + "}]}]");
    // One unreadable field refuses the whole object; no half-filled player is left behind.
    EXPECT_EQ(Instantiate(tw.world(), *made), nullptr);
    EXPECT_TRUE(tw.log().ContainsText(c.problem));
    EXPECT_TRUE(tw.log().ContainsText("jumpKey"));
  }
  TestWorld tw;
  auto curve = TemplateOf(R"([{"id": 1, "components": [{"type": "CameraController", "fields":
      {"_cameraHeadBob": {"animationCurve": [{"time": "late"}]}}}]}])");
  EXPECT_EQ(Instantiate(tw.world(), *curve), nullptr);
  EXPECT_TRUE(tw.log().ContainsText("animationCurve"));
}

}  // namespace
}  // namespace ghast::testing
