/*
 * Checks how renderers share materials, and how materials store values and are read from JSON.
 * Asking a renderer for material() swaps in a private copy on first use, while sharedMaterial()
 * returns what is drawn now without copying. A write to the asset therefore shows in the renderers
 * that have not made a copy. Text that Parse refuses gives a null pointer and one logged error,
 * while Read hands its error back in a string.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::HasSubstr;

// Two zombies drawn with one material asset.
class SharedMaterialTest : public ::testing::Test {
 protected:
  SharedMaterialTest() {
    asset->SetColor(Color(0.8f, 0.7f, 0.6f, 1.0f));
    asset->SetVector("_OffSetV", Vector4(0.0f));
    for (MeshRenderer** r : {&a, &b}) {
      *r = tw->CreateObject("Zombie").AddComponent<MeshRenderer>();
      (*r)->SetSharedMaterial(skin);
    }
  }
  TestWorld tw;
  // Declared before skin, whose initializer uses this pointer: members are initialized in the
  // order they are declared.
  std::shared_ptr<Material> asset = std::make_shared<Material>("Standard", "ZombieSkin");
  // As a renderer's content field holds it.
  AssetRef<Material> skin{"materials/ZombieSkin.json", asset};
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(SharedMaterialTest, FadingOneRendererLeavesTheOtherAlone) {
  // The first call makes the copy and puts it in the renderer's slot. Later calls return the same
  // pointer, so own can be used through all the checks below.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, asset.get());
  EXPECT_EQ(own->name(), "ZombieSkin (Instance)");
  EXPECT_EQ(own->color(), asset->color()) << "the copy starts from the asset";
  own->SetColor(own->color().WithAlpha(0.25f));

  EXPECT_FLOAT_EQ(a->material()->color().a, 0.25f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->color().a, 1.0f);
  EXPECT_FLOAT_EQ(asset->color().a, 1.0f);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterial(), own) << "and is what the renderer draws with";
  EXPECT_EQ(b->sharedMaterial(), asset.get());
}

TEST_F(SharedMaterialTest, WritingThroughTheSharedAccessorReachesEveryUser) {
  a->sharedMaterial()->SetVector("_OffSetV", Vector4(3, -2, 0, 0));
  a->sharedMaterial()->SetShader("Ghast/Fade");
  for (MeshRenderer* r : {a, b}) {
    EXPECT_EQ(r->sharedMaterial()->GetVector("_OffSetV"), Vector4(3, -2, 0, 0));
    EXPECT_EQ(r->sharedMaterial()->shader(), "Ghast/Fade");
  }
  EXPECT_FALSE(a->HasOwnMaterial());
}

TEST_F(SharedMaterialTest, ACopyMadeLaterStartsFromTheAssetAsItIsThen) {
  asset->SetColor(Color::Red());
  // This call makes the copy, after the asset has turned red. The black set next goes to the asset
  // alone.
  EXPECT_EQ(b->material()->color(), Color::Red());
  asset->SetColor(Color::Black());
  EXPECT_EQ(b->material()->color(), Color::Red()) << "later asset edits do not reach a copy";
  // Going back to an asset drops the copy.
  b->SetSharedMaterial(skin);
  EXPECT_FALSE(b->HasOwnMaterial());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Black());
}

TEST_F(SharedMaterialTest, EverySlotCanBeCopiedAndAnEmptyRendererHasNone) {
  auto eyes = std::make_shared<Material>("Standard", "Eyes");
  // Adds a second slot directly behind the skin. materials() then has to copy both slots, not just
  // the first.
  a->sharedMaterials.emplace_back("materials/Eyes.json", eyes);
  const std::vector<Material*> own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], asset.get());
  EXPECT_NE(own[1], eyes.get());
  EXPECT_TRUE(a->HasOwnMaterial(1));

  auto* bare = tw->CreateObject("Bare").AddComponent<MeshRenderer>();
  EXPECT_EQ(bare->material(), nullptr);
  EXPECT_EQ(bare->sharedMaterial(), nullptr);
}

TEST(MaterialTest, NamedValuesAndTheirDefaults) {
  Material m("Ghast/Road");
  EXPECT_EQ(m.color(), Color::White());
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(m.GetVector("_OffSetV"), Vector4(0.0f));
  EXPECT_EQ(m.GetTexture("_MainTex"), "");
  EXPECT_FALSE(m.HasProperty("_OffSetV"));

  const auto before = m.changeCount();
  m.SetVector("_OffSetV", Vector4(1, 2, 0, 0));
  m.SetFloat("_Glossiness", 0.3f);
  m.SetInt("_Mode", 2);
  m.SetColor("_EmissionColor", Color::Red());
  m.SetTexture("_MainTex", "textures/road.png");
  // Each of the five setters counts as one change, whatever the kind of value. Comparing with
  // before keeps the test independent of the count a new material starts with.
  EXPECT_EQ(m.changeCount(), before + 5);
  EXPECT_TRUE(m.HasProperty("_OffSetV"));
  EXPECT_EQ(m.GetVector("_OffSetV"), Vector4(1, 2, 0, 0));
  EXPECT_EQ(m.GetInt("_Mode"), 2);
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Red());

  std::unique_ptr<Material> copy = m.Clone();
  m.SetVector("_OffSetV", Vector4(9));
  EXPECT_EQ(copy->GetVector("_OffSetV"), Vector4(1, 2, 0, 0));
  EXPECT_EQ(copy->GetTexture("_MainTex"), "textures/road.png");
}

TEST(MaterialTest, RenderQueueFollowsTheShaderUntilSet) {
  // A set of -1 means no queue of its own, so the shader decides: 2000 for Standard, 3000 for the
  // other shaders listed. The last row sets 2450, which wins over the shader's 3000.
  struct Case {
    const char* shader;
    int set;
    int queue;
  };
  for (const Case& c :
       {Case{"Standard", -1, 2000}, Case{"Ghast/Fade", -1, 3000},
        Case{"Legacy Shaders/Transparent/Diffuse", -1, 3000},
        Case{"Mobile/Particles/Additive", -1, 3000}, Case{"Ghast/Fade", 2450, 2450}}) {
    Material m(c.shader);
    m.SetRenderQueue(c.set);
    EXPECT_EQ(m.renderQueue(), c.queue) << c.shader;
    // Transparency follows the queue and not the shader name: Ghast/Fade is transparent at 3000
    // but not at 2450.
    EXPECT_EQ(m.isTransparent(), c.queue >= 3000) << c.shader;
  }
}

TEST(MaterialFileTest, ReadsEveryKindOfValue) {
  std::string error;
  auto m = Material::Read(R"({
    "type": "Material", "name": "Road", "shader": "Ghast/Road", "renderQueue": 2100,
    "color": [0.5, 0.25, 1], "floats": {"_Glossiness": 0.5},
    "vectors": {"_OffSetV": [1, 2], "_Tiling": [1, 1, 0, 0]},
    "colors": {"_EmissionColor": [0, 0, 0, 0.5]}, "textures": {"_MainTex": "textures/road.png"}
  })",
                          error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->name(), "Road");
  EXPECT_EQ(m->shader(), "Ghast/Road");
  EXPECT_EQ(m->renderQueue(), 2100);
  // The file gives three numbers here, so alpha is filled in as 1. Vectors are filled up with 0
  // instead: [1, 2] becomes (1, 2, 0, 0).
  EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(m->GetVector("_OffSetV"), Vector4(1, 2, 0, 0));
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color(0, 0, 0, 0.5f));
  EXPECT_EQ(m->GetTexture("_MainTex"), "textures/road.png");
}

// One refused material text. The message need only be a part of what is logged, so EmptyShader can
// name just the field.
struct BadMaterial {
  const char* name;
  const char* text;
  const char* message;
};

class BadMaterialFile : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(BadMaterialFile, IsRefusedWithWhereAndWhat) {
  TestWorld tw;  // keeps the log off the terminal
  LogCapture& log = tw.log();
  EXPECT_EQ(Material::Parse(GetParam().text, "materials/Broken.json"), nullptr);
  // Asserted rather than expected, because entries()[0] below needs an entry to exist. The exact
  // count also means that one fault is not reported twice.
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_THAT(log.entries()[0].text, HasSubstr("material materials/Broken.json: "));
  EXPECT_THAT(log.entries()[0].text, HasSubstr(GetParam().message));
}

// Paths in the messages start at $, the root of the document, and go down field by field, as in
// $.vectors._OffSetV. The name of each case becomes part of the test name, so it has to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialFile,
    ::testing::Values(
        BadMaterial{"NotJson", "[1,", "not valid JSON"},
        BadMaterial{"WrongType", R"({"type": "AudioMixer"})", "$.type: must be \"Material\""},
        BadMaterial{"UnknownField", R"({"type": "Material", "colour": [1, 1, 1]})",
                    "$.colour: unknown field"},
        BadMaterial{"EmptyShader", R"({"type": "Material", "shader": ""})", "$.shader"},
        BadMaterial{"ShortColor", R"({"type": "Material", "color": [1, 1]})",
                    "$.color: must be a list of 3 to 4 numbers"},
        BadMaterial{"TextInVector", R"({"type": "Material", "vectors": {"_OffSetV": [1, "a"]}})",
                    "$.vectors._OffSetV: must hold numbers only"},
        BadMaterial{"FloatsAsList", R"({"type": "Material", "floats": [1]})",
                    "$.floats: must map names to values"},
        BadMaterial{"FractionalQueue", R"({"type": "Material", "renderQueue": 2000.5})",
                    "$.renderQueue: must be a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaterialFileTest, AMaterialWithoutANameIsNamedAfterItsFile) {
  TempDir dir;
  // The stream is a temporary, so it is closed and its text written out at the end of this
  // statement, before Load opens the file.
  std::ofstream(dir.path() / "Blood.json") << R"({"type": "Material", "shader": "Ghast/Fade"})";
  auto m = Material::Load(dir.path() / "Blood.json");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name(), "Blood");
  EXPECT_TRUE(m->isTransparent());
}

}  // namespace
}  // namespace ghast::testing
