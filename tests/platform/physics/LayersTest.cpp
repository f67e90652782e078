/*
 * Checks the table of layer names, tags and the matrix of which layers meet, both as shipped with
 * the project and as parsed from small JSON documents. The first two tests take the table that a
 * TestWorld loaded and hold it against fixed numbers and a default-built PhysicsLayers, which
 * carries the built-in table. The others start from that built-in table and load over it, so after
 * a refused document or a broken file the old layer numbers must still be in place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

TEST(PhysicsLayersTest, ShippedTableNamesTheLayersTheGameUses) {
  TestWorld tw;  // reads the project's content folder
  const PhysicsLayers& layers = PhysicsLayers::Of(tw.world());
  EXPECT_FALSE(tw.log().ContainsText("physics:"));
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("Destination"), 11);
  EXPECT_EQ(layers.NameToLayer("ZombieSensor"), 12);
  EXPECT_EQ(layers.NameToLayer("AwarenessTrigger"), 13);
  for (const char* name : {"Food", "Weapon", "Player", "Zombie", "Ignore Raycast", "Ragdoll"})
    EXPECT_GE(layers.NameToLayer(name), 0) << name;
  // An unknown name adds no bit to the mask: Default is layer 0 and gives 1u, Zombie adds its own
  // bit and "nonsense" changes nothing.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Zombie", "nonsense"}),
            1u | (1u << layers.NameToLayer("Zombie")));
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  // Zombie capsules and sensors meet neither the static world nor each other.
  const int zombie = layers.NameToLayer("Zombie");
  const int sensor = layers.NameToLayer("ZombieSensor");
  for (int a : {zombie, sensor})
    for (int b : {0, zombie, sensor}) EXPECT_TRUE(layers.GetIgnoreLayerCollision(a, b));
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(sensor, 13));
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(zombie, layers.NameToLayer("Player")));
  for (const char* tag : {"Player", "GhastZombie", "GhastZombieHead", "Destination", "Gold"})
    EXPECT_TRUE(layers.IsKnownTag(tag)) << tag;
}

TEST(PhysicsLayersTest, ShippedFilesMatchTheBuiltInTable) {
  TestWorld tw;
  const PhysicsLayers& loaded = PhysicsLayers::Of(tw.world());
  const PhysicsLayers builtIn;
  // Walks the unnamed layers too, so a name or matrix row changed in the files but not in the
  // code, or the reverse, fails here with its index.
  for (int i = 0; i < PhysicsLayers::kLayerCount; ++i) {
    EXPECT_EQ(loaded.LayerToName(i), builtIn.LayerToName(i)) << i;
    EXPECT_EQ(loaded.CollisionMask(i), builtIn.CollisionMask(i)) << i;
  }
  EXPECT_EQ(loaded.tags(), builtIn.tags());
}

TEST(PhysicsLayersTest, MatrixRowsAndIgnoredPairsAreSymmetric) {
  PhysicsLayers layers;
  std::string error;
  // Default is 0, A is 1, B is 2 and C is 3, and a row may give a layer by name or by number. A's
  // row lists 1 and 3, so those pairs meet, and it shuts out what it does not list: 0 and 2 are
  // ignored against A although neither has a row of its own. The ignored pair is written as B,
  // Default and asked below in the other order.
  ASSERT_TRUE(layers.LoadLayers(nlohmann::json::parse(R"({
      "layers": ["Default", "A", "B", "C"],
      "collisions": {"A": ["A", 3]},
      "ignore": [["B", "Default"]]})"),
                                &error))
      << error;
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(1, 1));
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(3, 1));
  EXPECT_TRUE(layers.GetIgnoreLayerCollision(0, 1));
  EXPECT_TRUE(layers.GetIgnoreLayerCollision(1, 2));
  EXPECT_TRUE(layers.GetIgnoreLayerCollision(0, 2));
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(2, 3));
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(31, 31));  // unnamed layers meet everything
  EXPECT_EQ(layers.LayerToName(4), "");
  EXPECT_EQ(layers.NameToLayer("C"), 3);
}

TEST(PhysicsLayersTest, BadDocumentsAreRefusedWithTheirPlaceNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([])", "/: expected an object"},
      {R"({"layers": "Default"})", "/layers: expected a list"},
      {R"({"layers": ["Zero"]})", "/layers/0: layer 0 must be \"Default\""},
      {R"({"layers": ["Default", 3]})", "/layers/1: expected a name"},
      {R"({"layers": ["Default", "A", "A"]})", "/layers/2: \"A\" is named twice"},
      {R"({"layers": ["Default"], "collisions": {"Nope": []}})", "/collisions/Nope: unknown layer"},
      {R"({"layers": ["Default"], "collisions": {"Default": [40]}})",
       "/collisions/Default/0: layer number out of range"},
      {R"({"layers": ["Default"], "ignore": [["Default"]]})", "/ignore/0: expected two layers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    PhysicsLayers layers;
    std::string error;
    EXPECT_FALSE(layers.LoadLayers(nlohmann::json::parse(c.json), &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(layers.NameToLayer("ZombieSensor"), 12);  // the table is left as it was
  }
}

TEST(PhysicsLayersTest, MissingOrBrokenFilesFallBackToTheBuiltInTable) {
  TempDir dir;
  { std::ofstream(dir.path() / "layers.json") << "{ not json"; }
  // Has to exist before the load whose messages it catches. The temporary stream above closed at
  // the end of its statement, so the broken text is already on disk; no tags.json is written,
  // which brings the second message.
  LogCapture log;
  PhysicsLayers layers;
  layers.LoadFromDirectory(dir.path());
  EXPECT_TRUE(log.ContainsText((dir.path() / "layers.json").string() + ": not valid JSON"));
  EXPECT_TRUE(log.ContainsText("tags.json not found"));
  EXPECT_EQ(layers.NameToLayer("AwarenessTrigger"), 13);
  EXPECT_TRUE(layers.IsKnownTag("GhastZombieHead"));
}

}  // namespace
}  // namespace ghast::testing
