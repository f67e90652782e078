/*
 * Reads a small scene from inline JSON and checks that the values arrive in live sound and
 * rendering components. Prepare takes the parsed document, ReadAll fills the active scene and
 * Finish completes the load, in that order. Only then are the objects fetched, by their place in
 * the JSON list, and their components checked.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// An author's object using the sound and rendering components, read as a scene reads it.
TEST(ContentFieldsTest, SceneFilesSetSoundAndRenderingFields) {
  TestWorld tw;
  ObjectFileReader reader(tw.world(), "scenes/Test.json");
  const bool prepared = reader.Prepare(Json::parse(R"({"objects": [
    {"id": 1, "name": "Lamp", "tag": "MainCamera", "components": [
      {"type": "AudioSource", "fields": {"clip": "sounds/zombie-groan.ogg", "loop": true,
                                          "volume": 0.5, "spatialBlend": 1}},
      {"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": "SolidColor",
                                     "backgroundColor": [0, 0, 0, 1], "cullingMask": 5}},
      {"type": "Light", "fields": {"type": "Spot", "color": [1, 0.5, 0, 1], "range": 4}},
      {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
      {"type": "MeshRenderer", "fields": {"shadowCastingMode": "Off", "materials": []}},
      {"type": "ParticleSystem", "fields": {"shape": "Sphere", "startColor": [1, 0, 0, 1],
                                             "emissionRate": 30, "playOnAwake": false}},
      {"type": "BlurEffect", "enabled": false, "fields": {"intensity": 0.5}}
    ]},
    {"id": 2, "name": "Comet", "components": [
      {"type": "TrailRenderer", "fields": {"time": 0.5, "startColor": [1, 1, 1, 0.7],
                                            "endColor": [1, 1, 1, 0]}}
    ]}
  ]})"));
  // Each reader error becomes a failure of its own. This comes before the assertion, which would
  // otherwise end the test without saying which field was refused.
  for (const ContentError& e : reader.errors()) ADD_FAILURE() << e.path << ": " << e.problem;
  ASSERT_TRUE(prepared);
  ASSERT_TRUE(reader.ReadAll(tw->activeScene()));
  for (const ContentError& e : reader.errors()) ADD_FAILURE() << e.path << ": " << e.problem;
  reader.Finish();

  SceneObject& lamp = *reader.objects()[0];
  auto* source = lamp.GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->name(), "zombie-groan");
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake by default";
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  auto* camera = lamp.GetComponent<Camera>();
  // The object carries the MainCamera tag and holds the one camera of the scene, so the world's
  // lookup has to return it.
  EXPECT_EQ(Camera::main(tw.world()), camera);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->cullingMask, 5);
  // The BlurEffect on this object is read with enabled set to false, so the camera reports no
  // blur.
  EXPECT_EQ(camera->blur(), nullptr);
  EXPECT_EQ(lamp.GetComponent<Light>()->type, LightType::Spot);
  EXPECT_EQ(lamp.GetComponent<Light>()->color, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(lamp.GetComponent<MeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);
  // Nothing scales the lamp, so the height comes from the Cylinder mesh itself, which is 2 units
  // tall. It also shows that the renderer takes its bounds from the MeshFilter's mesh.
  EXPECT_NEAR(lamp.GetComponent<MeshRenderer>()->bounds().size().y, 2.0f, 1e-4f);
  auto* sparks = lamp.GetComponent<ParticleSystem>();
  EXPECT_EQ(sparks->shape, ParticleSystemShape::Sphere);
  EXPECT_FALSE(sparks->isPlaying());
  auto* trail = reader.objects()[1]->GetComponent<TrailRenderer>();
  EXPECT_FLOAT_EQ(trail->startColor.a, 0.7f);
  EXPECT_FLOAT_EQ(trail->time, 0.5f);
}

}  // namespace
}  // namespace ghast::testing
