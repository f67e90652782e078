/*
 * Checks the data that drawing works from, without drawing anything: registered components,
 * bounds, meshes and settings. Components enter the RenderSystem's lists when they become active
 * and enabled, and leave them when they no longer are. Bounds follow from the mesh named in a
 * MeshFilter and from the transform, and meshes come from built-in shapes or through
 * ObjMeshReader. Tests that need a world build their own, so registrations and settings do not
 * carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/content/ContentDirectory.h"
#include "platform/core/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ObjMeshReader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderRegistryTest, ListsWhatIsActiveAndEnabled) {
  TestWorld tw;
  SceneObject& o = tw->CreateObject("Lamp");
  auto* light = o.AddComponent<Light>();
  auto* renderer = o.AddComponent<MeshRenderer>();
  auto* sparks = o.AddComponent<ParticleSystem>();
  auto* trail = tw->CreateObject("Comet").AddComponent<TrailRenderer>();
  RenderSystem& rs = *tw->GetSystem<RenderSystem>();
  EXPECT_THAT(rs.lights(), ElementsAre(light));
  // The trail is listed among the renderers as well as in trails(), so code that walks both lists
  // meets it twice.
  EXPECT_THAT(rs.renderers(), ElementsAre(renderer, trail));
  EXPECT_THAT(rs.trails(), ElementsAre(trail));
  EXPECT_THAT(rs.particleSystems(), ElementsAre(sparks));

  light->SetEnabled(false);  // a muzzle light between shots
  EXPECT_THAT(rs.lights(), IsEmpty());
  light->SetEnabled(true);
  o.SetActive(false);
  EXPECT_THAT(rs.lights(), IsEmpty());
  EXPECT_THAT(rs.renderers(), ElementsAre(trail));
  EXPECT_THAT(rs.particleSystems(), IsEmpty());
  o.SetActive(true);
  // Reactivation appends: the renderer stood first before and now comes after the trail, which
  // stayed active. The order is that of enabling, not of creation.
  EXPECT_THAT(rs.renderers(), ElementsAre(trail, renderer));
  tw->DestroyNow(&o);
  EXPECT_THAT(rs.lights(), IsEmpty());
  EXPECT_THAT(rs.renderers(), ElementsAre(trail));
}

TEST(RenderRegistryTest, CamerasByDepthKeepEnablingOrderForTies) {
  TestWorld tw;
  auto* a = tw->CreateObject("A").AddComponent<Camera>();
  auto* b = tw->CreateObject("B").AddComponent<Camera>();
  auto* c = tw->CreateObject("C").AddComponent<Camera>();
  // The depths change after the cameras are added, and the list still comes out sorted. b keeps
  // its default, which lies between -1 and 1.
  a->depth = 1;
  c->depth = -1;
  EXPECT_THAT(tw->GetSystem<RenderSystem>()->camerasByDepth(), ElementsAre(c, b, a));
}

struct BoundsCase {
  const char* name;
  const char* mesh;
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
  Vector3 center;
  Vector3 size;
};

class RendererBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RendererBounds, FollowTheMeshAndTheTransform) {
  const BoundsCase& c = GetParam();
  TestWorld tw;
  SceneObject& o = tw->CreateObject("Model");
  o.transform().SetPosition(c.position);
  o.transform().SetEulerAngles(c.euler);
  o.transform().SetLocalScale(c.scale);
  o.AddComponent<MeshFilter>()->meshName = c.mesh;
  auto* r = o.AddComponent<MeshRenderer>();
  ExpectNear(r->bounds().center, c.center);
  ExpectNear(r->bounds().size(), c.size);
}

// TurnedWidens is a unit box turned 45 degrees about y: its diagonal, the root of 2 or about
// 1.414, lies along x and z while the height stays 1. NoMesh expects a box of no size at the
// object's position, not at the origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBounds,
    ::testing::Values(BoundsCase{"UnitBox", "Box", Vector3(0), Vector3(0), Vector3(1), Vector3(0),
                                 Vector3(1)},
                      BoundsCase{"MovedAndScaled", "Cube", Vector3(2, 0, -1), Vector3(0),
                                 Vector3(1, 2, 3), Vector3(2, 0, -1), Vector3(1, 2, 3)},
                      BoundsCase{"TurnedWidens", "Box", Vector3(0), Vector3(0, 45, 0), Vector3(1),
                                 Vector3(0), Vector3(std::sqrt(2.0f), 1, std::sqrt(2.0f))},
                      BoundsCase{"Capsule", "Capsule", Vector3(0, 1, 0), Vector3(0), Vector3(1),
                                 Vector3(0, 1, 0), Vector3(1, 2, 1)},
                      BoundsCase{"NoMesh", "", Vector3(4, 5, 6), Vector3(0), Vector3(1),
                                 Vector3(4, 5, 6), Vector3(0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFilterTest, UnknownMeshIsReportedOnceAndShowsNothing) {
  TestWorld tw;
  auto* a = tw->CreateObject("A").AddComponent<MeshFilter>();
  auto* b = tw->CreateObject("B").AddComponent<MeshFilter>();
  // Two filters ask for the same unknown name and one error is expected, so the report is made per
  // name and not per filter.
  a->meshName = b->meshName = "Teapot";
  EXPECT_TRUE(a->mesh()->vertices.empty());
  EXPECT_TRUE(b->mesh()->vertices.empty());
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 1u);
  EXPECT_TRUE(tw.log().ContainsText("mesh \"Teapot\": neither a primitive nor an .obj file"));
  a->meshName = "Sphere";
  EXPECT_FALSE(a->mesh()->vertices.empty()) << "a new name is read again";
}

TEST(ObjMeshReaderTest, ReadsCornersQuadsAndNegativeIndices) {
  Mesh mesh;
  std::string error;
  // The quad is cut into a fan from its first corner, 0 1 2 and 0 2 3, and the second face adds a
  // third triangle. Negative indices count back from the latest position: with four read, -4, -3
  // and -2 mean positions 1, 2 and 3.
  ASSERT_TRUE(ObjMeshReader::Parse(R"(# a unit quad and a triangle
o Quad
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 1
vn 0 0 -1
usemtl Wood
f 1/1/1 2/1/1 3/2/1 4/2/1
f -4//1 -3//1 -2//1
)",
                                   mesh, error))
      << error;
  EXPECT_EQ(mesh.triangleCount(), 3u);
  // The quad's four corners plus three corners without a texture index.
  EXPECT_EQ(mesh.vertices.size(), 7u);
  EXPECT_THAT(std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6),
              ElementsAre(0, 1, 2, 0, 2, 3));
  ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
  EXPECT_EQ(mesh.normals[0], Vector3(0, 0, -1));
  EXPECT_EQ(mesh.uvs[2], Vector2(1, 1));
  ExpectNear(mesh.bounds().size(), Vector3(1, 1, 0));
}

TEST(ObjMeshReaderTest, BadFilesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines are counted from 1. The texture case asks for entry 5 where there is no vt line at all.
  // A text without faces is a fault of the whole, so that message names no line.
  for (const Case& c :
       {Case{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
        Case{"v 0 0\n", "line 1: bad number in a 'v' line"},
        Case{"v 0 0 0\nf 1 2 9\n", "line 2: position index out of range"},
        Case{"v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1/5 2 3\n", "line 4: texture index out of range"},
        Case{"v 0 0 0\nf 1/x 1 1\n", "line 2: bad index in a face"},
        Case{"# nothing\nv 1 2 3\n", "no faces"}}) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ObjMeshReader::Parse(c.text, mesh, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Every mesh is wound so that (b - a) x (c - a) points out of the body: the drawing culls the
// faces turned the other way, navigation takes such faces of a floor as facing up, and smooth
// normals are made from them. A mesh wound inside out draws its far inner faces, lit from the
// wrong side (the arena's floor came out black under the moon).
struct WindingCase {
  const char* name;
  // A function and not a ready mesh, so that the mesh is made inside the running test and a read
  // failure in ContentModel counts against its own case.
  Mesh (*make)();
  bool closed;  // a closed body also encloses a positive volume
};

// Opened in binary so that the parser gets the bytes as they are stored. A failed parse is
// recorded but does not stop the test here; the mesh is still returned, and the caller ends the
// test if it has no indices.
Mesh ContentModel(const char* file) {
  std::ifstream in(ContentDirectory::DefaultRoot() / file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Mesh mesh;
  std::string error;
  EXPECT_TRUE(ObjMeshReader::Parse(text, mesh, error)) << file << ": " << error;
  return mesh;
}

class MeshWindingTest : public ::testing::TestWithParam<WindingCase> {};

TEST_P(MeshWindingTest, FacesTurnOutwardsWithTheirNormals) {
  const Mesh mesh = GetParam().make();
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
  int inward = 0;
  float volume = 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const Vector3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a],
                                    mesh.vertices[c] - mesh.vertices[a]);
    // Signed volume of the tetrahedron between the origin and this triangle. Over a closed body
    // the parts outside cancel, and the sum is the enclosed volume, positive when the faces turn
    // outwards. It is added before the skip below so that no triangle is missing from the sum.
    volume += glm::dot(mesh.vertices[a], glm::cross(mesh.vertices[b], mesh.vertices[c])) / 6.0f;
    // The cross product of such a face is almost zero, so its direction, and with it the sign
    // tested next, would be rounding noise.
    if (glm::length(face) < 1e-8f) continue;  // a sliver at a pole
    // The sum of the corner normals stands for the side the face should show. A dot product of
    // exactly 0 counts as wrong too.
    if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f) ++inward;
  }
  EXPECT_EQ(inward, 0) << "triangles wound against their normals";
  // For an open mesh such as Plane the sum depends on where the origin lies, so its sign proves
  // nothing.
  if (GetParam().closed) {
    EXPECT_GT(volume, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshWindingTest,
    ::testing::Values(WindingCase{"Box", [] { return Mesh::Box(); }, true},
                      WindingCase{"Sphere", [] { return Mesh::Sphere(); }, true},
                      WindingCase{"Capsule", [] { return Mesh::Capsule(); }, true},
                      WindingCase{"Cylinder", [] { return Mesh::Cylinder(); }, true},
                      WindingCase{"Plane", [] { return Mesh::Plane(); }, false},
                      WindingCase{"Rifle", [] { return ContentModel("models/Rifle.obj"); }, true},
                      WindingCase{"Launcher", [] { return ContentModel("models/Launcher.obj"); },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderSettingsTest, PostProcessingComponentsFollowTheSwitch) {
  TestWorld tw;
  SceneObject& cam = tw->CreateObject("Camera");
  auto* early = cam.AddComponent<PostProcessing>();
  EXPECT_FALSE(early->enabled()) << "off until the game turns it on";
  SceneObject& hidden = tw->CreateObject("Hidden");
  hidden.SetActive(false);
  // Added while its object is inactive, so it has not started when the switch is turned on below.
  // It has to pick up the setting on activation.
  auto* sleeping = hidden.AddComponent<PostProcessing>();

  RenderSettings::Of(tw.world()).SetPostProcessing(true);
  EXPECT_TRUE(early->enabled());
  hidden.SetActive(true);
  EXPECT_TRUE(sleeping->enabled()) << "created on activation, it takes the setting";
  auto* late = tw->CreateObject("Late").AddComponent<PostProcessing>();
  EXPECT_TRUE(late->enabled());

  RenderSettings::Of(tw.world()).SetPostProcessing(false);
  EXPECT_FALSE(early->enabled());
  EXPECT_FALSE(sleeping->enabled());
  // early goes with its object and must not be used after this. The next switch may only reach
  // components that are still alive.
  tw->DestroyNow(&cam);
  RenderSettings::Of(tw.world()).SetPostProcessing(true);  // no stale component is reached
  EXPECT_TRUE(late->enabled());
}

TEST(QualitySettingsTest, LevelsAreNamedAndClamped) {
  TestWorld tw;
  QualitySettings& q = QualitySettings::Of(tw.world());
  EXPECT_THAT(q.names(), ElementsAre("Very Low", "Low", "Medium", "High", "Very High", "Ultra"));
  EXPECT_EQ(q.GetQualityLevel(), 2);
  // Levels run from 0 to 5, one for each name, so 9 is brought down to 5 and -3 up to 0. The -3
  // row leaves the level at 0, which the check after the loop relies on when it sets 0 again.
  struct Case {
    int set;
    int level;
  };
  for (const Case& c : {Case{0, 0}, Case{5, 5}, Case{9, 5}, Case{-3, 0}}) {
    q.SetQualityLevel(c.set, true);
    EXPECT_EQ(q.GetQualityLevel(), c.level) << c.set;
    EXPECT_EQ(q.current().name, q.names()[static_cast<std::size_t>(c.level)]);
  }
  const auto changes = q.changeCount();
  q.SetQualityLevel(0);
  EXPECT_EQ(q.changeCount(), changes) << "the same level again is no change";
}

}  // namespace
}  // namespace ghast::testing
