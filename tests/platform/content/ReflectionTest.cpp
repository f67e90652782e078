/*
 * Tests the reflection layer from the registry up: finding types, reading and writing fields as
 * JSON, calling methods by name, bound events and data assets. Field tests go through ReadGadget,
 * which puts a new Gadget into a TestWorld, reads JSON into it and returns the errors, after which
 * the test inspects the component itself. The registry is one instance for the whole process,
 * filled by the registrations of the linked files, while worlds are made anew in each test.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "platform/content/AssetCache.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/MethodCall.h"
#include "platform/reflection/ReadContext.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/reflection/WriteContext.h"

namespace ghast::testing {
namespace {

// Dereferences the result unchecked, so Gadget must be registered in the linked test types.
const TypeInfo& GadgetType() {
  return *TypeRegistry::Instance().Find<Gadget>();
}

// Reads `fields` into a fresh Gadget on a new object; answers the errors.
std::vector<ContentError> ReadGadget(TestWorld& tw, const Json& fields, Gadget*& out) {
  // Each call makes its own object, so one test can read several Gadgets into the same world. The
  // component belongs to that object, and `out` is usable only while the test's world lives.
  SceneObject& o = tw->CreateObject("g");
  out = o.AddComponent<Gadget>();
  // No file of this name is read; it is only what the errors carry as their file. The context gets
  // a world but no scene objects to look ids up in, which is why {"buddy": 3} is an error in these
  // tests.
  ReadContext context(&tw.world(), "test.json");
  ReadObjectFields(GadgetType(), *out, fields, context);
  return context.errors();
}

TEST(Registry, FindsTypesByNameTypeAndInstance) {
  TestWorld tw;
  const TypeRegistry& registry = TypeRegistry::Instance();
  ASSERT_NE(registry.Find("Gadget"), nullptr);
  // Compares addresses: the name and the C++ type must lead to the same entry, not to two equal
  // ones.
  EXPECT_EQ(registry.Find("Gadget"), registry.Find<Gadget>());
  EXPECT_EQ(registry.Find("Gadget")->kind, TypeKind::Component);
  EXPECT_EQ(registry.Find("Settings")->kind, TypeKind::DataAsset);
  EXPECT_EQ(registry.Find("Sound")->kind, TypeKind::Record);
  EXPECT_EQ(registry.Find("Mood")->kind, TypeKind::Enum);
  Gadget* g = tw->CreateObject("o").AddComponent<Gadget>();
  EXPECT_STREQ(NameOf(*g), "Gadget");
  EXPECT_STREQ(g->TypeName(), "Gadget");
  EXPECT_STREQ(g->transform().TypeName(), "Transform");
}

TEST(Registry, SecondRegistrationOfANameIsRefused) {
  TestWorld tw;
  // The type differs on purpose, so that the name alone causes the refusal.
  EXPECT_EQ(TypeRegistry::Instance().Add("Gadget", TypeKind::Component, typeid(int)), nullptr);
  EXPECT_TRUE(tw.log().ContainsText("'Gadget' is registered twice"));
}

// Registrations in .cpp files that nothing references survive the static link: one in the
// engine library (the transform and the scene object's methods) and one in a test library.
TEST(Registry, RegistrationsInUnreferencedFilesAreLinked) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  EXPECT_NE(registry.Find("LinkProbe"), nullptr);
  ASSERT_NE(registry.Find("SceneObject"), nullptr);
  EXPECT_NE(registry.Find("SceneObject")->FindMethod("SetActive"), nullptr);
}

TEST(Fields, DefaultsStayForFieldsLeftOut) {
  TestWorld tw;
  Gadget* g = nullptr;
  // Only count is in the JSON; the other values checked below are the member initialisers of
  // Gadget.
  EXPECT_TRUE(ReadGadget(tw, Json{{"count", 9}}, g).empty());
  EXPECT_EQ(g->count, 9);
  EXPECT_FLOAT_EQ(g->speed, 1.5f);
  EXPECT_EQ(g->label, "gadget");
}

TEST(Fields, ReadEveryPlainKind) {
  TestWorld tw;
  Gadget* g = nullptr;
  // Some kinds look different in JSON than in memory: turn is three Euler angles in degrees for a
  // quaternion, mood is a name, and tint may have three numbers instead of four.
  const Json fields = Json::parse(R"({
    "flag": true, "count": -4, "speed": 2.5, "precise": 0.125, "label": "hi",
    "v2": [3, 4], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
    "tint": [0.5, 0.25, 1], "mood": "Angry",
    "sound": {"clip": "shot", "loudness": 0.5, "channels": [1, 2]},
    "sounds": [{"clip": "a"}, {"clip": "b", "volume": 0.1}],
    "weights": [0.5, 1.5]
  })");
  ASSERT_TRUE(ReadGadget(tw, fields, g).empty());
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->count, -4);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_DOUBLE_EQ(g->precise, 0.125);
  EXPECT_EQ(g->label, "hi");
  EXPECT_EQ(g->v2, Vector2(3, 4));
  EXPECT_EQ(g->v3, Vector3(1, 2, 3));
  EXPECT_EQ(g->v4, Vector4(1, 2, 3, 4));
  // The angle went through a quaternion and back, so it is compared with a tolerance.
  EXPECT_NEAR(EulerFromQuaternion(g->turn).y, 90.0f, 1e-3);
  EXPECT_EQ(g->tint, Color(0.5f, 0.25f, 1.0f, 1.0f));  // alpha 1 when left out
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(g->sound.clip, "shot");
  EXPECT_FLOAT_EQ(g->sound.volume, 0.5f);  // through the alias
  EXPECT_EQ(g->sound.channels, (std::vector<int>{1, 2}));
  ASSERT_EQ(g->sounds.size(), 2u);
  // The first element leaves volume out and keeps the 1.0 of a new Sound: list elements start from
  // the record's defaults as well.
  EXPECT_FLOAT_EQ(g->sounds[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(g->sounds[1].volume, 0.1f);
  EXPECT_EQ(g->weights, (std::vector<float>{0.5f, 1.5f}));
}

TEST(Fields, EnumsReadByNameOrNumberAndWriteByName) {
  TestWorld tw;
  Gadget* g = nullptr;
  // 4 is the number registered for Angry; writing gives the name back whichever form was read.
  ASSERT_TRUE(ReadGadget(tw, Json{{"mood", 4}}, g).empty());
  EXPECT_EQ(g->mood, Mood::Angry);
  WriteContext w;
  EXPECT_EQ(WriteObjectFields(GadgetType(), *g, w)["mood"], "Angry");
}

TEST(Fields, AnAliasReadsTheRenamedField) {
  TestWorld tw;
  Gadget* g = nullptr;
  ASSERT_TRUE(ReadGadget(tw, Json{{"oldSpeed", 7}}, g).empty());
  EXPECT_FLOAT_EQ(g->speed, 7.0f);
  WriteContext w;
  // The alias works for reading only, so content with the old name is turned to the new one when
  // it is written again.
  const Json written = WriteObjectFields(GadgetType(), *g, w);
  EXPECT_TRUE(written.contains("speed"));
  EXPECT_FALSE(written.contains("oldSpeed"));
}

// Each bad value gives one error at its own JSON pointer and leaves the field at its default.
TEST(Fields, WrongKindsAreReportedWhereTheyAre) {
  struct Case {
    const char* fields;
    const char* path;
    const char* problem;
  };
  // Each case has exactly one fault. 99999999999 is whole but does not fit a 32-bit int, and 2
  // lies between the registered 0 and 4 without being either. In nested values the pointer leads
  // to the innermost place: in the sounds case element 0 is valid and empty, so the fault is at
  // /sounds/1/clip.
  const Case cases[] = {
      {R"({"flag": "yes"})", "/flag", "expected true or false, found text"},
      {R"({"count": 1.5})", "/count", "expected a whole number"},
      {R"({"count": 99999999999})", "/count", "integer out of range"},
      {R"({"speed": "fast"})", "/speed", "expected a number, found text"},
      {R"({"label": 3})", "/label", "expected text, found a number"},
      {R"({"v3": [1, 2]})", "/v3", "expected a list of 3 numbers, found a list of 2"},
      {R"({"v3": [1, "x", 3]})", "/v3/1", "expected a number, found text"},
      {R"({"tint": [1]})", "/tint", "expected a list of 4 numbers"},
      {R"({"mood": "Sleepy"})", "/mood", "unknown value 'Sleepy' of Mood (one of Calm, Angry)"},
      {R"({"mood": 2})", "/mood", "2 is not a value of Mood"},
      {R"({"weights": 3})", "/weights", "expected a list, found a number"},
      {R"({"sounds": [{}, {"clip": 5}]})", "/sounds/1/clip", "expected text"},
      {R"({"sound": {"pitch": 2}})", "/sound/pitch", "unknown field 'pitch' of Sound"},
      {R"({"colour": [1, 1, 1]})", "/colour", "unknown field 'colour' of Gadget"},
      {R"({"buddy": 3})", "/buddy", "object references are only possible inside a scene"},
      {R"({"buddy": {"live": [1, 1]}})", "/buddy", "live references belong to copies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // A new world and Gadget for each case, so no value or error carries over to the next.
    TestWorld tw;
    Gadget* g = nullptr;
    const auto errors = ReadGadget(tw, Json::parse(c.fields), g);
    // Stops here on any other count, as errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "test.json");
    EXPECT_EQ(errors[0].path, c.path);
    // The problem only has to contain the expected words, since some messages go on after them.
    EXPECT_NE(errors[0].problem.find(c.problem), std::string::npos) << errors[0].problem;
    // 3 and false are the initial values. They are checked in every case, so a fault in another
    // field must leave these alone too.
    EXPECT_EQ(g->count, 3);
    EXPECT_FALSE(g->flag);
  }
}

TEST(Methods, CallByNameConvertsTheArgument) {
  struct Case {
    const char* method;
    MethodArgument argument;
    const char* call;
  };
  // Gadget's methods write what they received into calls, so the text shows the value after
  // conversion. Scale gets the int 2 as a float, and std::to_string prints six decimals: "Scale
  // 2.000000".
  const Case cases[] = {
      {"Poke", {}, "Poke"},
      {"Add", 5, "Add 5"},
      {"Add", 2.6f, "Add 3"},  // a float given to an integer method is rounded
      {"Scale", 2, "Scale 2.000000"},
      {"Say", std::string("boo"), "Say boo"},
      {"Say", {}, "Say "},  // no argument: the parameter's default
      {"Toggle", true, "Toggle on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    TestWorld tw;
    Gadget* g = tw->CreateObject("o").AddComponent<Gadget>();
    EXPECT_TRUE(CallMethod(*g, c.method, c.argument));
    // Compares the whole list, so a method that ran twice would fail as well.
    EXPECT_EQ(g->calls, std::vector<std::string>{c.call});
  }
}

TEST(Methods, ObjectArgumentsAndSceneObjectTargets) {
  TestWorld tw;
  SceneObject& a = tw->CreateObject("A");
  Gadget* g = a.AddComponent<Gadget>();
  SceneObject& b = tw->CreateObject("B");
  // A scene object answers with its own methods, then with its components' methods.
  EXPECT_TRUE(CallMethod(a, "Meet", Ref<Object>(&b)));
  // B has no Gadget, so SetActive can only come from the scene object's own methods. Meet above is
  // a method of Gadget, reached through A although the call names the object.
  EXPECT_TRUE(CallMethod(b, "SetActive", false));
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(g->calls, std::vector<std::string>{"Meet B"});
}

TEST(Methods, UnknownMethodIsAnEngineErrorAndDeadTargetsAreSkipped) {
  TestWorld tw;
  SceneObject& a = tw->CreateObject("A");
  Gadget* g = a.AddComponent<Gadget>();
  EXPECT_FALSE(CallMethod(*g, "Explode"));
  EXPECT_TRUE(tw.log().ContainsText("no method 'Explode' on Gadget"));
  // Destroying the object kills its Gadget too. The pointer g is still passed on below, so the
  // test relies on a dead component staying readable for CallMethod to recognise.
  tw->DestroyNow(&a);
  // Drops the error logged for Explode, so the count below covers the call on the dead target
  // alone.
  tw.log().Clear();
  // Returns false like an unknown method but logs no error, although Poke exists.
  EXPECT_FALSE(CallMethod(*g, "Poke"));
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST(Methods, DelayedCallsByName) {
  TestWorld tw;
  Gadget* g = tw->CreateObject("o").AddComponent<Gadget>();
  g->Invoke("Poke", 0.5);
  // An unknown name is reported when the call is requested, not when it falls due, and nothing is
  // left waiting.
  g->Invoke("Explode", 0.5);
  EXPECT_TRUE(tw.log().ContainsText("Invoke: no method 'Explode' on Gadget"));
  EXPECT_TRUE(g->IsInvoking("Poke"));
  EXPECT_FALSE(g->IsInvoking("Explode"));
  // 0.4 seconds is short of the delay and the next 0.2 brings the total to 0.6, past it. The
  // margin on both sides keeps the result free of the exact frame in which 0.5 is reached.
  tw.StepSeconds(0.4);
  EXPECT_TRUE(g->calls.empty());
  tw.StepSeconds(0.2);
  EXPECT_EQ(g->calls, std::vector<std::string>{"Poke"});
  g->Invoke("Poke", 0.5);
  g->CancelInvoke("Poke");
  tw.StepSeconds(1.0);
  // Still the one call from before: the cancelled one never ran, though twice its delay has
  // passed.
  EXPECT_EQ(g->calls.size(), 1u);
}

TEST(BoundEvents, AuthoredCallsRunBeforeListenersAndSurviveRemoveAll) {
  TestWorld tw;
  SceneObject& a = tw->CreateObject("A");
  Gadget* target = a.AddComponent<Gadget>();
  Gadget* owner = tw->CreateObject("B").AddComponent<Gadget>();
  std::vector<std::string> order;
  // Fills the authored list directly, with target, method name and argument; listeners added from
  // code are kept apart from it.
  owner->onPoke.calls.push_back({Ref<Object>(target), "Add", 2});
  owner->onPoke.AddListener([&] { order.push_back("listener"); });
  owner->onPoke.Invoke();
  EXPECT_EQ(target->calls, std::vector<std::string>{"Add 2"});
  EXPECT_EQ(order, std::vector<std::string>{"listener"});

  owner->onPoke.RemoveAllListeners();
  // The target receives a second call while the listener's count stays at one: RemoveAllListeners
  // leaves the authored calls in place.
  owner->onPoke.Invoke();
  EXPECT_EQ(target->calls.size(), 2u);
  EXPECT_EQ(order.size(), 1u);

  tw->DestroyNow(&a);
  owner->onPoke.Invoke();  // the target died: skipped, no error
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST(DataAssets, LoadedOnceSharedAndAbleToNameThemselves) {
  ContentFolder content;
  // The asset names its own file as next, so loading must come to an end on a cycle of length one.
  content.Write("data/Loop.json",
                R"({"type": "Settings", "fields": {"value": 2, "next": "data/Loop.json"}})");
  // The world gets the temporary folder as its content root. The folder is declared first and so
  // is removed only after the world is gone.
  TestWorld tw(1, 1.0 / 60.0, content.root());
  Gadget *g1 = nullptr, *g2 = nullptr;
  ASSERT_TRUE(ReadGadget(tw, Json{{"settings", "data/Loop.json"}}, g1).empty());
  // Another spelling of the same path; both must lead to one shared instance, not to a second
  // load.
  ASSERT_TRUE(ReadGadget(tw, Json{{"settings", "data/./Loop.json"}}, g2).empty());
  // Stops the test on an empty reference before it is dereferenced below.
  ASSERT_TRUE(g1->settings);
  EXPECT_EQ(g1->settings.get(), g2->settings.get());
  EXPECT_FLOAT_EQ(g1->settings->value, 2.0f);
  // The inner reference is the asset itself, not a copy of it.
  EXPECT_EQ(g1->settings->next.get(), g1->settings.get());
}

TEST(DataAssets, BadAssetsAreRefusedWithTheirFileNamed) {
  struct Case {
    const char* file;
    const char* text;
    const char* problem;
  };
  // Gadget is a registered type, but a component, so its name is refused like an unknown one. The
  // last text is cut off and fails in the parser, before any type is looked up.
  const Case cases[] = {
      {"data/A.json", R"({"type": "Nope"})", "unknown data asset type 'Nope'"},
      {"data/A.json", R"({"type": "Gadget"})", "unknown data asset type 'Gadget'"},
      {"data/A.json", R"({"type": "Settings", "fields": {"value": "x"}})", "expected a number"},
      {"data/A.json", R"({"type": "Settings",)", "malformed JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new folder and world each time: the cases share a file name, and a cached result must not
    // reach the next one.
    ContentFolder content;
    content.Write(c.file, c.text);
    TestWorld tw(1, 1.0 / 60.0, content.root());
    std::string problem;
    EXPECT_EQ(AssetCache::Of(tw.world()).LoadDataAsset("data/A.json", problem), nullptr);
    // The caller learns only that the asset is invalid; the actual reason and the file go to the
    // log, which the next two checks read.
    EXPECT_NE(problem.find("data asset 'data/A.json' is invalid"), std::string::npos) << problem;
    EXPECT_TRUE(tw.log().ContainsText(c.problem));
    EXPECT_TRUE(tw.log().ContainsText("data/A.json"));
  }
}

}  // namespace
}  // namespace ghast::testing
