/*
 * Checks the way from live objects to JSON and back, and the copying of objects. One test writes a
 * level built in code, loads it in a second world and compares the two; others load hand-written
 * scenes, or copy templates and live objects, and inspect the references between the results. Each
 * world is given the root of a content folder that is declared before it. Gadget supplies the
 * fields and references, and SceneRecorder writes its lifecycle calls into the journal that its
 * static pointer names. That pointer has to be set before the objects under test are created,
 * because their callbacks run during loading or copying.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ranges>

#include "ContentTestTypes.h"
#include "platform/content/AssetCache.h"
#include "platform/content/Instantiate.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/content/ObjectFileWriter.h"
#include "platform/content/Template.h"
#include "platform/scenes/SceneManager.h"

namespace ghast::testing {
namespace {

// A small level made in code: a parent with a child, cross references between them, a
// reference to a component and to a transform, a data asset and a bound call.
struct Level {
  // These pointers own nothing; the objects belong to the world that BuildLevel was given. The
  // loner stands outside root's hierarchy, so a reference to it is an external one when root is
  // copied, while child is copied along with root.
  SceneObject* root;
  SceneObject* child;
  SceneObject* loner;
};

// Creates all three objects and both gadgets before it sets any reference, so that each reference
// has something to point at. The values are picked up again by the tests: the round trip compares
// them as JSON, and the live copy test checks several of them directly.
Level BuildLevel(World& world, const std::filesystem::path& contentRoot) {
  (void)contentRoot;
  SceneObject& root = world.CreateObject("Root");
  root.SetTag("Player");
  root.SetLayer(3);
  root.SetNavigationStatic(true);
  root.transform().SetLocalPosition({1, 2, 3});
  root.transform().SetLocalEulerAngles({10, 20, 30});
  root.transform().SetLocalScale({2, 2, 2});
  // Passing root's transform as the parent puts Child below Root, where the tests reach it with
  // GetChild(0).
  SceneObject& child = world.CreateObject("Child", &root.transform());
  // The object's active flag and the component's enabled flag are separate. Child is inactive and
  // its gadget is also disabled, so both flags have to survive writing and copying on their own.
  child.SetActive(false);
  SceneObject& loner = world.CreateObject("Loner");

  Gadget* a = root.AddComponent<Gadget>();
  Gadget* b = child.AddComponent<Gadget>();
  b->SetEnabled(false);
  a->flag = true;
  a->count = 42;
  a->label = "first";
  a->turn = QuaternionFromEuler({0, 45, 0});
  a->tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
  a->mood = Mood::Angry;
  a->buddy = &loner;
  // Together with b->partner below, this closes a cycle. Whichever gadget is read or copied first
  // refers to one that comes later, so the links can't be completed by finishing one object before
  // the next exists.
  a->partner = b;
  a->anchor = &child.transform();
  // The list mixes an object inside root, one outside it and a null. The null is an entry too: it
  // must come back as the third element and not be dropped.
  a->crowd = {&child, &loner, nullptr};
  // A list of structures that hold lists themselves; the second sound covers an empty inner list.
  a->sounds = {Sound{"step", 0.5f, {1}}, Sound{"jump", 1.0f, {}}};
  a->weights = {0.25f, 0.75f};
  // A bound call is a target, a method name and an argument. The first call targets a component
  // and passes a number, the second targets an object and passes a bool, so both kinds of target
  // are written and remapped.
  a->onPoke.calls.push_back({Ref<Object>(b), "Add", 7});
  a->onPoke.calls.push_back({Ref<Object>(&loner), "SetActive", false});
  b->partner = a;
  b->buddy = &root;
  return {&root, &child, &loner};
}

// The first world ends with the inner block, so what the second world holds can only come from the
// file. The written JSON and the content folder are declared outside the block because they must
// outlast that world.
TEST(SceneFiles, WrittenAndReadBackEqualsTheOriginalReferencesIncluded) {
  ContentFolder content;
  Json written;
  {
    TestWorld tw(1, 1.0 / 60.0, content.root());
    BuildLevel(tw.world(), content.root());
    WriteContext w;
    written = ObjectFileWriter::WriteScene(tw->activeScene(), w);
    EXPECT_TRUE(w.warnings().empty());
  }
  content.WriteJson("scenes/Level.json", written);
  TestWorld tw(1, 1.0 / 60.0, content.root());
  Scene* scene = SceneManager::Of(tw.world()).LoadSceneFileNow("scenes/Level.json", "Level");
  // The message is evaluated only when the assertion fails. It checks for an empty log first,
  // because taking entry 0 of an empty list would be undefined.
  ASSERT_NE(scene, nullptr) << (tw.log().entries().empty() ? "" : tw.log().entries()[0].text);
  WriteContext again;
  std::string where;
  // Writing the loaded scene again compares the whole document, including fields that have no
  // check of their own below. A value the writer dropped would be missing from both documents, so
  // this can't replace the checks on the live objects.
  EXPECT_TRUE(NearlyEqual(written, ObjectFileWriter::WriteScene(*scene, again), where)) << where;

  SceneObject* root = tw->Find("Root");
  SceneObject* loner = tw->Find("Loner");
  ASSERT_TRUE(root && loner);
  // Child is inactive and Find skips inactive objects, so it is reached through its parent.
  SceneObject* child = &root->transform().GetChild(0)->sceneObject();
  Gadget* a = root->GetComponent<Gadget>();
  Gadget* b = child->GetComponent<Gadget>();
  EXPECT_EQ(a->buddy.get(), loner);
  EXPECT_EQ(a->partner.get(), b);
  EXPECT_EQ(a->anchor.get(), &child->transform());
  EXPECT_EQ(b->partner.get(), a);
  EXPECT_EQ(a->crowd, (std::vector<Ref<SceneObject>>{child, loner, nullptr}));
  EXPECT_FALSE(child->activeSelf());
  EXPECT_FALSE(b->enabled());
  EXPECT_EQ(root->layer(), 3);
  EXPECT_TRUE(root->navigationStatic());
  // Invoking the event shows that the method names were bound to real targets again. The call
  // reaches b although b is disabled and its object inactive, and the second call turns off loner,
  // which was active when Find returned it.
  a->onPoke.Invoke();
  EXPECT_EQ(b->calls, std::vector<std::string>{"Add 7"});
  EXPECT_FALSE(loner->activeSelf());
}

// One broken thing per file: exactly one error, naming the file and the JSON pointer; the
// scene is refused and the world keeps what it had. The same text read as a document in memory
// (as copies and templates are) gives the same error.
// A turret whose root and barrel point at each other.
const char* kTurretTemplate = R"({"objects": [
  {"id": 1, "name": "Turret", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Gadget", "fields": {"partner": {"id": 2, "type": "Gadget"}, "buddy": 2,
                                                 "anchor": 2}}]},
  {"id": 2, "name": "Barrel", "parent": 1, "transform": {"position": [0, 0, 1]},
   "components": [{"type": "Gadget", "fields": {"partner": {"id": 1, "type": "Gadget"}}}]}
]})";

// Each case runs the same text two ways, through the scene manager and through a reader on a
// parsed document, and expects the same message from both. Every case gets a new folder and world,
// so errors can't carry over from one case to the next.
TEST(SceneFiles, BrokenFilesGiveOneClearErrorEach) {
  struct Case {
    const char* what;
    const char* objects;  // the "objects" list, or a whole document when it starts with '!'
    // JSON pointer to the faulty value. An empty string stands for the whole document and is
    // expected as "/" in the message.
    const char* path;
    // Only a part of the message; it may occur anywhere in the text.
    const char* problem;
  };
  // Faults in a placed template are addressed through "/template/" plus the index in the
  // template's own list. In "placed ids meeting the file's", Turret's object 1 raised by 10
  // becomes 11, which the file's first object already uses, so the pointer is
  // /objects/1/template/0/id. A wrong value given by an override is also reported at the
  // template's field, not below "overrides", whereas an override that matches no object or
  // component is reported below "overrides".
  const Case cases[] = {
      {"unknown type", R"([{"id": 1, "components": [{"type": "Gizmo"}]}])",
       "/objects/0/components/0/type", "unknown component type 'Gizmo'"},
      {"unknown field",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"cuont": 1}}]}])",
       "/objects/0/components/0/fields/cuont", "unknown field 'cuont' of Gadget"},
      {"wrong kind",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"count": "many"}}]}])",
       "/objects/0/components/0/fields/count", "expected a whole number, found text"},
      {"dangling object",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"buddy": 9}}]}])",
       "/objects/0/components/0/fields/buddy", "dangling reference: no object with id 9"},
      {"dangling component",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"partner": {"id": 2, "type": "Gadget"}}}]}, {"id": 2}])",
       "/objects/0/components/0/fields/partner", "object 2 has no Gadget"},
      {"dangling parent", R"([{"id": 1, "parent": 5}])", "/objects/0/parent",
       "dangling reference: no object with id 5"},
      {"cycle of parents",
       R"([{"id": 1, "parent": 2}, {"id": 2, "parent": 3}, {"id": 3, "parent": 1}])",
       "/objects/0/parent", "form a cycle"},
      {"id twice", R"([{"id": 1}, {"id": 1}])", "/objects/1/id", "id 1 is used twice"},
      {"no id", R"([{"name": "x"}])", "/objects/0/id", "whole-number \"id\""},
      {"transform as component", R"([{"id": 1, "components": [{"type": "Transform"}]}])",
       "/objects/0/components/0/type", "the transform is the object's"},
      {"bad vector", R"([{"id": 1, "transform": {"position": [0, 1]}}])",
       "/objects/0/transform/position", "expected a list of 3 numbers"},
      {"unknown layer", R"([{"id": 1, "layer": "Nowhere"}])", "/objects/0/layer",
       "unknown layer 'Nowhere'"},
      {"unknown method",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"onPoke": [{"target": {"id": 1, "type": "Gadget"}, "method": "Explode"}]}}]}])",
       "/objects/0/components/0/fields/onPoke/0/method", "unknown method 'Explode' on Gadget"},
      {"argument of the wrong kind",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"onPoke": [{"target": 1, "method": "Say", "argument": 3}]}}]}])",
       "/objects/0/components/0/fields/onPoke/0/argument", "method 'Say' takes text"},
      {"asset path leaving content",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"spawn": "../outside.json"}}]}])",
       "/objects/0/components/0/fields/spawn", "leaves content/"},
      {"absolute asset path",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"spawn": "/etc/passwd"}}]}])",
       "/objects/0/components/0/fields/spawn", "is absolute"},
      {"missing asset",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"spawn": "templates/None.json"}}]}])",
       "/objects/0/components/0/fields/spawn", "does not exist"},
      {"asset through a link out",
       R"([{"id": 1, "components": [{"type": "Gadget", "fields": {"spawn": "escape/T.json"}}]}])",
       "/objects/0/components/0/fields/spawn", "leads outside content/"},
      {"placement without a template path", R"([{"template": 3, "idOffset": 10}])",
       "/objects/0/template", "named by its path in content"},
      {"placement of a missing template",
       R"([{"template": "templates/None.json", "idOffset": 10}])", "/objects/0/template",
       "does not exist"},
      {"placement without an id offset", R"([{"template": "templates/Turret.json"}])",
       "/objects/0/idOffset", "whole-number \"idOffset\""},
      {"placed ids meeting the file's",
       R"([{"id": 11}, {"template": "templates/Turret.json", "idOffset": 10}])",
       "/objects/1/template/0/id", "id 11 is used twice"},
      {"override of an object the template does not make",
       R"([{"id": 1}, {"template": "templates/Turret.json", "idOffset": 10, "overrides": [{"id": 1, "active": false}]}])",
       "/objects/1/overrides/0/id", "the placed template makes no object with id 1"},
      {"override of a component the object lacks",
       R"([{"template": "templates/Turret.json", "idOffset": 10, "overrides": [{"id": 12, "components": [{"type": "Gadget", "index": 1}]}]}])",
       "/objects/0/overrides/0/components/0/type", "object 12 of the template has no Gadget number 1"},
      {"bad field in an override",
       R"([{"template": "templates/Turret.json", "idOffset": 10, "overrides": [{"id": 11, "components": [{"type": "Gadget", "fields": {"count": "x"}}]}]}])",
       "/objects/0/template/0/components/0/fields/count", "expected a whole number"},
      {"placement placing another",
       R"([{"template": "templates/Nested.json", "idOffset": 10}])", "/objects/0/template/1/template",
       "cannot place another template"},
      {"unknown member of a placement",
       R"([{"template": "templates/Turret.json", "idOffset": 10, "scale": 2}])", "/objects/0/scale",
       "unknown member 'scale' of a placed template"},
      {"malformed JSON", "!{\"objects\": [{\"id\": 1,}]}", "", "malformed JSON"},
      {"not a scene", "![1, 2]", "", "expected an object {\"objects\": [...]}"},
  };
  // T.json exists and is a well-formed scene, so the link case can fail only because of where the
  // path leads, not because the file is missing or broken.
  testing::TempDir outside;
  { std::ofstream(outside.path() / "T.json") << R"({"objects": [{"id": 1}]})"; }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentFolder content;
    // The link itself lies inside content, so "escape/T.json" is relative and has no "..". The
    // text of the path gives nothing away; the link has to be followed to see that it leaves the
    // folder.
    std::filesystem::create_directory_symlink(outside.path(), content.root() / "escape");
    // A leading '!' is skipped and the rest is used as the whole document. Other cases are
    // wrapped, so [{"id": 1}] becomes {"objects": [{"id": 1}]}.
    const std::string text = c.objects[0] == '!' ? std::string(c.objects + 1)
                                                 : std::string("{\"objects\": ") + c.objects + "}";
    content.Write("scenes/Broken.json", text);
    content.Write("templates/Turret.json", kTurretTemplate);
    // The second object places Turret, which makes this a template inside a template. Its index 1
    // is the one in the expected pointer /objects/0/template/1/template.
    content.Write("templates/Nested.json", R"({"objects": [{"id": 1}, {"id": 2, "parent": 1, "template": "templates/Turret.json"}]})");
    TestWorld tw(1, 1.0 / 60.0, content.root());
    // Created before the load, so the checks below can tell whether a refused scene disturbed what
    // the world already had.
    SceneObject& survivor = tw->CreateObject("Survivor");
    EXPECT_EQ(SceneManager::Of(tw.world()).LoadSceneFileNow("scenes/Broken.json", "Broken"),
              nullptr);
    const auto errors = tw.log().Texts(LogLevel::Error);
    // The fault itself, then the refusal of the scene.
    ASSERT_EQ(errors.size(), 2u) << (errors.empty() ? "" : errors[0]);
    // For the malformed JSON case the path is empty and the expected start is "scenes/Broken.json:
    // /: ".
    const std::string expected =
        std::string("scenes/Broken.json: ") + (*c.path ? c.path : "/") + ": ";
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the message starts with the expected text.
    EXPECT_EQ(errors[0].rfind(expected, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("scene 'Broken' was not loaded"), std::string::npos);
    EXPECT_TRUE(survivor.IsAlive());
    // One scene and one object, Survivor: nothing half built stays behind after the refusal.
    EXPECT_EQ(tw->scenes().size(), 1u);
    EXPECT_EQ(tw->objectCount(), 1u);

    // The second way, without the scene manager. It comes after the counts above, so objects the
    // reader may make in the active scene can't affect them. The reader is given the same file
    // name, since the messages are compared letter for letter.
    std::vector<ContentError> parseErrors;
    const auto document = JsonFile::Parse(text, "scenes/Broken.json", parseErrors);
    ObjectFileReader reader(tw.world(), "scenes/Broken.json");
    // A fault may show up in Prepare or only in ReadAll. When Prepare accepts the document,
    // ReadAll has to refuse it; when Prepare fails, ReadAll isn't called.
    if (document && reader.Prepare(*document)) {
      EXPECT_FALSE(reader.ReadAll(tw->activeScene()));
    }
    // If parsing gave no document, the reader had nothing to look at and the single error is among
    // the parse errors.
    const auto& faults = document ? reader.errors() : parseErrors;
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].ToString(), errors[0]);
  }
}

// C is active itself but sits below the inactive B, so both stay silent during the load and wake
// together when B is switched on.
TEST(SceneFiles, LoadedObjectsAreCreatedInFileOrderActiveOnesAtOnce) {
  ContentFolder content;
  content.Write("scenes/S.json", R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "SceneRecorder", "fields": {"label": "A1"}},
                                          {"type": "SceneRecorder", "fields": {"label": "A2"}}]},
    {"id": 2, "name": "B", "active": false, "components": [{"type": "SceneRecorder", "fields": {"label": "B"}}]},
    {"id": 3, "name": "C", "parent": 2, "components": [{"type": "SceneRecorder", "fields": {"label": "C"}}]},
    {"id": 4, "name": "D", "components": [{"type": "SceneRecorder", "enabled": false, "fields": {"label": "D"}}]}
  ]})");
  Journal journal;  // outlives the world, whose shutdown still journals
  TestWorld tw(1, 1.0 / 60.0, content.root());
  // Must come before the load, because OnCreate and OnEnable run inside LoadSceneFileNow.
  SceneRecorder::current = &journal;
  ASSERT_NE(SceneManager::Of(tw.world()).LoadSceneFileNow("scenes/S.json", "S"), nullptr);
  // Labels are fields, so they are set before any callback runs; D is created but disabled.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"A1:OnCreate@0", "A1:OnEnable@0", "A2:OnCreate@0",
                                      "A2:OnEnable@0", "D:OnCreate@0"}));
  journal.Clear();
  tw.StepFrames(1);
  // Start is missing from the load's lines and comes with the first stepped frame, ahead of
  // Update.
  EXPECT_EQ(journal.CallsOf("A1"), (std::vector<std::string>{"Start", "Update", "LateUpdate"}));
  journal.Clear();
  EXPECT_EQ(tw->Find("B"), nullptr);  // finds skip inactive objects
  SceneObject* b = nullptr;
  // The first argument asks for inactive objects as well, which is needed because Find can't see
  // B.
  tw->VisitObjects(true, [&](SceneObject& o) {
    if (o.name() == "B") b = &o;
    return b != nullptr;
  });
  ASSERT_NE(b, nullptr);
  // Activating the parent wakes the child too, and B gets both of its callbacks before C gets its
  // first. The frame is 1 because one frame has been stepped since the load.
  b->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"B:OnCreate@1", "B:OnEnable@1", "C:OnCreate@1",
                                                     "C:OnEnable@1"}));
  SceneRecorder::current = nullptr;
}

// Game code finds objects by name when it is created: every active object of the file is there,
// the ones after it and its own children included; inactive ones are not.
TEST(SceneFiles, AnObjectBeingCreatedFindsEveryActiveObjectOfItsFile) {
  ContentFolder content;
  // Early looks for Deep, which comes later in the file and below another parent, so it can be
  // found only if the hierarchy is already built when Early is created. Own looks for Asleep,
  // which is inactive, and must find nothing.
  content.Write("scenes/S.json", R"({"objects": [
    {"id": 1, "name": "Early", "components": [{"type": "SceneFinder", "fields": {"lookFor": "Deep"}}]},
    {"id": 2, "name": "Own", "parent": 1, "components": [{"type": "SceneFinder", "fields": {"lookFor": "Asleep"}}]},
    {"id": 3, "name": "Later"},
    {"id": 4, "name": "Deep", "parent": 3},
    {"id": 5, "name": "Asleep", "active": false}
  ]})");
  TestWorld tw(1, 1.0 / 60.0, content.root());
  ASSERT_NE(SceneManager::Of(tw.world()).LoadSceneFileNow("scenes/S.json", "S"), nullptr);
  EXPECT_TRUE(tw->Find("Early")->GetComponent<SceneFinder>()->found);
  EXPECT_FALSE(tw->Find("Early/Own")->GetComponent<SceneFinder>()->found);
}

// A template whose root references its own child and an object outside it.

// A scene places a template twice: each placement is the template's objects with their ids
// raised by its offset, pointing into themselves; the scene points into a placement by the raised
// ids, puts the root where it wants it and overrides values of the placed objects.
TEST(SceneFiles, PlacedTemplatesAreTheirObjectsWithRaisedIds) {
  ContentFolder content;
  content.Write("templates/Turret.json", kTurretTemplate);
  // Turret's ids 1 and 2 become 101 and 102 in the first placement and 201 and 202 in the second.
  // Ids written in the scene itself, such as "parent": 1 or the overrides' ids, are already scene
  // ids and aren't raised.
  content.Write("scenes/Placed.json", R"({"objects": [
    {"id": 1, "name": "Base", "transform": {"position": [5, 0, 0]}},
    {"template": "templates/Turret.json", "idOffset": 100, "parent": 1, "name": "Left",
     "transform": {"rotation": [0, 90, 0]}},
    {"template": "templates/Turret.json", "idOffset": 200,
     "transform": {"position": [0, 0, 9]},
     "overrides": [{"id": 202, "active": false,
                    "components": [{"type": "Gadget", "fields": {"count": 7, "buddy": 1}}]},
                   {"id": 201, "components": [{"type": "Gadget", "enabled": false}]}]},
    {"id": 2, "name": "Aimer", "components": [{"type": "Gadget", "fields": {
      "buddy": 101, "anchor": {"id": 202, "type": "Transform"}}}]}
  ]})");
  TestWorld tw(1, 1.0 / 60.0, content.root());
  ASSERT_NE(SceneManager::Of(tw.world()).LoadSceneFileNow("scenes/Placed.json", "Placed"),
            nullptr)
      << tw.log().Texts(LogLevel::Error).front();
  SceneObject* base = tw->Find("Base");
  SceneObject* left = tw->Find("Left");
  ASSERT_TRUE(base && left);
  SceneObject* right = nullptr;
  // The second placement gives no name, so its root is still called "Turret". The first was
  // renamed to "Left" and the barrels have their own name, so just one object matches.
  for (SceneObject* o : tw->FindObjectsOfType<Gadget>(true) | std::views::transform([](Gadget* g) {
                          return &g->sceneObject();
                        }))
    if (o->name() == "Turret") right = o;
  ASSERT_NE(right, nullptr);

  // The placement's parent, name and transform members are the root's; what they leave out
  // keeps the template's values.
  EXPECT_EQ(left->transform().parent(), &base->transform());
  // Left's placement sets only a rotation, so the template's position stays. It is relative to
  // Base, whose own offset of 5 along x doesn't show in a local position.
  EXPECT_EQ(left->transform().localPosition(), Vector3(0, 1, 0));
  EXPECT_NEAR(left->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(right->transform().parent(), nullptr);
  EXPECT_EQ(right->transform().localPosition(), Vector3(0, 0, 9));

  // Both placements come from the same template text, so this catches references that ended up in
  // the other placement. Partner id 2, for example, must lead to 102 on the left and to 202 on the
  // right.
  for (SceneObject* turret : {left, right}) {
    SceneObject& barrel = turret->transform().GetChild(0)->sceneObject();
    Gadget* root = turret->GetComponent<Gadget>();
    EXPECT_EQ(root->partner.get(), barrel.GetComponent<Gadget>());
    EXPECT_EQ(root->buddy.get(), &barrel);
    EXPECT_EQ(barrel.GetComponent<Gadget>()->partner.get(), root);
  }
  SceneObject& leftBarrel = left->transform().GetChild(0)->sceneObject();
  SceneObject& rightBarrel = right->transform().GetChild(0)->sceneObject();
  EXPECT_TRUE(leftBarrel.activeSelf());
  EXPECT_FALSE(rightBarrel.activeSelf());
  // An override's references are the scene's ids; fields it leaves out keep the template's.
  Gadget* overridden = rightBarrel.GetComponent<Gadget>();
  EXPECT_EQ(overridden->count, 7);
  // The override says buddy 1. Raised like a template id it would be 201, the turret's root; as a
  // scene id it is Base.
  EXPECT_EQ(overridden->buddy.get(), base);
  EXPECT_EQ(overridden->partner.get(), right->GetComponent<Gadget>());
  EXPECT_FALSE(right->GetComponent<Gadget>()->enabled());
  EXPECT_TRUE(left->GetComponent<Gadget>()->enabled());

  Gadget* aimer = tw->Find("Aimer")->GetComponent<Gadget>();
  EXPECT_EQ(aimer->buddy.get(), left);
  // The scene names a transform by id and type, while the template gives a bare object id for the
  // same field; both forms end at the object's transform.
  EXPECT_EQ(aimer->anchor.get(), &rightBarrel.transform());
}

// One loaded template is copied twice, once below a parent and once at a given place, and neither
// copy may point into the other.
TEST(Instantiate, TemplateCopiesPointIntoThemselves) {
  ContentFolder content;
  content.Write("templates/Turret.json", kTurretTemplate);
  TestWorld tw(1, 1.0 / 60.0, content.root());
  std::string problem;
  auto tpl = AssetCache::Of(tw.world()).Load<Template>("templates/Turret.json", problem);
  ASSERT_TRUE(tpl) << problem;
  SceneObject& holder = tw->CreateObject("Holder");
  // The offset separates local from world values: the template's (0, 1, 0) below a holder at (10,
  // 0, 0) has to come out at (10, 1, 0).
  holder.transform().SetPosition({10, 0, 0});
  SceneObject* one = Instantiate(tw.world(), *tpl, &holder.transform());
  // The given position replaces the root's own (0, 1, 0) and isn't added to it. The barrel keeps
  // its local (0, 0, 1), so its world z is 5 + 1 = 6.
  SceneObject* two = Instantiate(tw.world(), *tpl, Vector3{0, 0, 5}, Quaternion{1, 0, 0, 0});
  ASSERT_TRUE(one && two);
  for (SceneObject* copy : {one, two}) {
    Gadget* root = copy->GetComponent<Gadget>();
    SceneObject& barrel = copy->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(root->partner.get(), barrel.GetComponent<Gadget>());
    EXPECT_EQ(root->buddy.get(), &barrel);
    EXPECT_EQ(root->anchor.get(), &barrel.transform());
    EXPECT_EQ(barrel.GetComponent<Gadget>()->partner.get(), root);
  }
  EXPECT_EQ(one->transform().position(), Vector3(10, 1, 0));  // file values as local values
  EXPECT_EQ(two->transform().position(), Vector3(0, 0, 5));
  EXPECT_EQ(two->transform().GetChild(0)->position(), Vector3(0, 0, 6));
}

// Copies living objects, with no file involved. References to something below the copied root move
// to the matching part of the copy, the others stay as they are, and the targets of bound calls
// follow the same rule.
TEST(Instantiate, LiveCopiesRemapInternalReferencesAndKeepExternalOnes) {
  ContentFolder content;
  TestWorld tw(1, 1.0 / 60.0, content.root());
  Level level = BuildLevel(tw.world(), content.root());
  SceneObject* copy = Instantiate(*level.root);
  ASSERT_NE(copy, nullptr);
  Gadget* a = copy->GetComponent<Gadget>();
  SceneObject& child = copy->transform().GetChild(0)->sceneObject();
  Gadget* b = child.GetComponent<Gadget>();
  EXPECT_NE(a, level.root->GetComponent<Gadget>());
  EXPECT_EQ(a->partner.get(), b);  // inside: the copy's own child
  EXPECT_EQ(a->anchor.get(), &child.transform());
  EXPECT_EQ(b->buddy.get(), copy);
  EXPECT_EQ(a->buddy.get(), level.loner);  // outside: the same object
  EXPECT_EQ(a->crowd, (std::vector<Ref<SceneObject>>{&child, level.loner, nullptr}));
  EXPECT_EQ(a->label, "first");
  EXPECT_FALSE(child.activeSelf());
  EXPECT_FALSE(b->enabled());
  EXPECT_EQ(copy->transform().position(), level.root->transform().position());
  ASSERT_EQ(a->onPoke.calls.size(), 2u);
  EXPECT_EQ(a->onPoke.calls[0].target.get(), b);
  EXPECT_EQ(a->onPoke.calls[1].target.get(), level.loner);
  // The component form answers the copy's component.
  Gadget* again = Instantiate(*level.root->GetComponent<Gadget>());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(&again->sceneObject(), level.root);
}

TEST(Instantiate, LifecycleOfActiveAndInactiveCopies) {
  ContentFolder content;
  Journal journal;
  TestWorld tw(1, 1.0 / 60.0, content.root());
  SceneRecorder::current = &journal;
  SceneObject& original = tw->CreateObject("Original");
  original.AddComponent<SceneRecorder>()->label = "orig";
  // Drops whatever adding the component has journalled, so the lines checked next come from the
  // copy alone.
  journal.Clear();

  SceneObject* active = Instantiate(original);
  // The label is already "orig" in OnCreate, so the fields are copied before the first callback
  // runs.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"orig:OnCreate@0", "orig:OnEnable@0"}));
  journal.Clear();
  // No frame has been stepped before this one, so the original gets its Start here as well. Each
  // phase runs for both objects before the next begins, which gives the calls in pairs.
  tw.StepFrames(1);
  // Both the original and the copy carry the label "orig"; the copy starts with them.
  EXPECT_EQ(
      FrameCalls(journal.CallsOf("orig")),
      (std::vector<std::string>{"Start", "Start", "Update", "Update", "LateUpdate", "LateUpdate"}));
  // With the active copy gone and the original switched off below, later lines under the shared
  // label "orig" can come only from the dormant copy.
  tw->DestroyNow(active);
  journal.Clear();

  original.SetActive(false);
  journal.Clear();
  SceneObject* dormant = Instantiate(original);
  ASSERT_NE(dormant, nullptr);
  EXPECT_TRUE(journal.lines.empty());  // inactive: everything waits for the first activation
  dormant->SetActive(true);
  EXPECT_EQ(journal.CallsOf("orig"), (std::vector<std::string>{"OnCreate", "OnEnable"}));
  dormant->SetActive(false);
  dormant->SetActive(true);
  // The journal wasn't cleared in between, so this is the copy's whole history: OnCreate runs
  // once, and a later activation brings only OnEnable.
  EXPECT_EQ(journal.CallsOf("orig"),
            (std::vector<std::string>{"OnCreate", "OnEnable", "OnDisable", "OnEnable"}));
  SceneRecorder::current = nullptr;
}

TEST(Instantiate, ResourceTemplatesLoadByNameAndBadOnesAreRefused) {
  ContentFolder content;
  content.Write("resources/Fader.json", R"({"objects": [{"id": 1, "name": "Fader"}]})");
  content.Write("resources/TwoRoots.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
  content.Write(
      "resources/BadField.json",
      R"({"objects": [{"id": 1, "components": [{"type": "Gadget", "fields": {"count": "x"}}]}]})");
  TestWorld tw(1, 1.0 / 60.0, content.root());
  // The name is given without folder or extension; "Fader" leads to resources/Fader.json.
  auto fader = Template::LoadResource(tw.world(), "Fader");
  ASSERT_TRUE(fader);
  ASSERT_NE(Instantiate(tw.world(), *fader), nullptr);
  EXPECT_NE(tw->Find("Fader"), nullptr);

  EXPECT_FALSE(Template::LoadResource(tw.world(), "TwoRoots"));
  EXPECT_TRUE(tw.log().ContainsText("exactly one object without a parent, found 2"));
  EXPECT_FALSE(Template::LoadResource(tw.world(), "Missing"));
  EXPECT_TRUE(tw.log().ContainsText("resource template 'Missing' cannot be loaded"));

  auto bad = Template::LoadResource(tw.world(), "BadField");
  ASSERT_TRUE(bad);  // the shape is fine; the fields are read when it is copied
  // Taken after loading the template and before copying it, so the equal count at the end shows
  // that the failed copy left no objects behind.
  const std::size_t before = tw->objectCount();
  EXPECT_EQ(Instantiate(tw.world(), *bad), nullptr);
  EXPECT_TRUE(tw.log().ContainsText(
      "resources/BadField.json: /objects/0/components/0/fields/count: expected a whole number"));
  EXPECT_EQ(tw->objectCount(), before);
}

}  // namespace
}  // namespace ghast::testing
