/*
 * Checks how objects are referred to, found and arranged in a tree. Ref handles are tried against
 * destruction and slot reuse, searches against scenes, tags, paths and inactive objects, and the
 * hierarchy against reparenting, cycles and sibling order. Each test builds its own TestWorld, so
 * objects and log lines from one test do not reach the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// Two separate empty types, so that a search for one can be seen not to return the other.
struct Marker : Behaviour {};
struct OtherMarker : Behaviour {};

TEST(RefTest, ReadsNullOnceTheTargetIsDestroyed) {
  TestWorld tw;
  SceneObject& o = tw->CreateObject("A");
  Marker* m = o.AddComponent<Marker>();
  Ref<SceneObject> objectRef = &o;
  Ref<Marker> componentRef = m;
  Ref<Component> baseRef = componentRef;  // converts to a base type
  ASSERT_TRUE(objectRef && componentRef && baseRef);
  EXPECT_EQ(componentRef.get(), m);
  // Destroying the object takes its components with it, so the component handles read null too,
  // without a frame being stepped.
  tw->DestroyNow(&o);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(objectRef, nullptr);
}

TEST(RefTest, AReusedSlotDoesNotReviveAnOldHandle) {
  TestWorld tw;
  SceneObject& first = tw->CreateObject("First");
  // Copied while the object is alive, because first must not be used after its destruction.
  const ObjectId oldId = first.id();
  Ref<SceneObject> old = &first;
  tw->DestroyNow(&first);
  tw.StepFrames(1);  // releases the memory; the slot goes back to the registry
  // New objects take freed slots; one of them lands on the old index.
  std::vector<SceneObject*> made;
  for (int i = 0; i < 8; ++i) made.push_back(&tw->CreateObject("New"));
  const bool reused = std::any_of(made.begin(), made.end(),
                                  [&](SceneObject* o) { return o->id().index == oldId.index; });
  // Makes sure the reuse really happened; otherwise the two checks below would prove nothing.
  EXPECT_TRUE(reused);
  EXPECT_FALSE(old);
  // The index is occupied again, yet the old id finds nothing, so an id has to carry more than its
  // index.
  EXPECT_EQ(Object::Resolve(oldId), nullptr);
}

TEST(FindTest, ByNameTagAndTypeAcrossScenesAndThePersistentSet) {
  TestWorld tw;
  Scene& a = tw->CreateScene("A");
  Scene& b = tw->CreateScene("B");
  // New objects go into the active scene, so switching it decides where each one lands.
  tw->SetActiveScene(a);
  SceneObject& inA = tw->CreateObject("Player");
  inA.SetTag("Player");
  tw->SetActiveScene(b);
  SceneObject& inB = tw->CreateObject("Enemy");
  inB.SetTag("GhastZombie");
  inB.AddComponent<Marker>();
  SceneObject& kept = tw->CreateObject("Manager");
  kept.AddComponent<OtherMarker>();
  // Moves the object out of scene B, which is why it survives the unloading of B below.
  tw->MakePersistent(kept);

  EXPECT_EQ(tw->Find("Player"), &inA);
  EXPECT_EQ(tw->FindWithTag("GhastZombie"), &inB);
  EXPECT_EQ(tw->Find("Manager"), &kept);
  EXPECT_EQ(kept.scene(), &tw->persistentSet());
  EXPECT_NE(tw->FindObjectOfType<OtherMarker>(), nullptr);
  EXPECT_EQ(tw->FindObjectsOfType<Marker>().size(), 1u);

  // Searches by tag and type skip inactive objects; passing true to the type search includes them.
  inB.SetActive(false);
  EXPECT_EQ(tw->FindWithTag("GhastZombie"), nullptr);
  EXPECT_EQ(tw->FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(tw->FindObjectOfType<Marker>(true), nullptr);

  // Unloading a scene keeps the persistent set.
  tw->UnloadScene(a);
  tw->UnloadScene(b);
  EXPECT_EQ(tw->Find("Player"), nullptr);
  EXPECT_EQ(tw->Find("Manager"), &kept);
}

TEST(FindTest, PathsAndChildren) {
  TestWorld tw;
  SceneObject& root = tw->CreateObject("Rig");
  SceneObject& arm = tw->CreateObject("Arm", &root.transform());
  SceneObject& hand = tw->CreateObject("Hand", &arm.transform());
  hand.AddComponent<Marker>();
  EXPECT_EQ(tw->Find("Rig/Arm/Hand"), &hand);
  // A path given to the world starts with the root's name, while one given to a transform starts
  // below it.
  EXPECT_EQ(root.transform().Find("Arm/Hand"), &hand.transform());
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), hand.GetComponent<Marker>());
  // The search begins at the object itself, so it returns Hand's own transform and not Arm's.
  EXPECT_EQ(hand.GetComponentInParent<Transform>(), &hand.transform());
  // Hand's own flag stays on, but an inactive ancestor is enough to hide it from both searches.
  arm.SetActive(false);
  EXPECT_EQ(tw->Find("Rig/Arm/Hand"), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
}

TEST(PersistentSetTest, OnlyRootObjectsBecomePersistent) {
  TestWorld tw;
  SceneObject& root = tw->CreateObject("Root");
  SceneObject& child = tw->CreateObject("Child", &root.transform());
  tw->MakePersistent(child);
  EXPECT_TRUE(tw.log().ContainsText("root objects only"));
  EXPECT_NE(child.scene(), &tw->persistentSet());
  tw->MakePersistent(root);
  // The child was refused on its own, but follows its root into the persistent set.
  EXPECT_EQ(child.scene(), &tw->persistentSet());
}

TEST(HierarchyTest, ReparentingUnderAnInactiveParentDisables) {
  Journal journal;  // outlives the world, whose shutdown still writes to it
  TestWorld tw;
  SceneObject& sleeping = tw->CreateObject("Sleeping");
  sleeping.SetActive(false);
  SceneObject& o = tw->CreateObject("O");
  Record(o, journal);
  // Activity follows the new parent at once, and OnDisable runs without a frame. Going back to the
  // root level reverses it.
  o.transform().SetParent(&sleeping.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  o.transform().SetParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_THAT(journal.CallsOf("O"),
              ::testing::ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable"));
}

TEST(HierarchyTest, CyclesAreRefused) {
  TestWorld tw;
  SceneObject& a = tw->CreateObject("A");
  SceneObject& b = tw->CreateObject("B", &a.transform());
  // B is already a child of A, so this would close a loop. The call leaves A a root and logs the
  // reason.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_TRUE(tw.log().ContainsText("descendant"));
}

TEST(HierarchyTest, SiblingOrder) {
  TestWorld tw;
  SceneObject& p = tw->CreateObject("P");
  SceneObject& a = tw->CreateObject("A", &p.transform());
  SceneObject& b = tw->CreateObject("B", &p.transform());
  SceneObject& c = tw->CreateObject("C", &p.transform());
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(p.transform().GetChild(0), &c.transform());
  a.transform().SetAsLastSibling();
  // The order went from A, B, C to C, A, B and then to C, B, A.
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(p.transform().GetChild(2), &a.transform());
}

}  // namespace
}  // namespace ghast::testing
