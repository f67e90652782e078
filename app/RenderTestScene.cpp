/*
 * Builds a display level entirely in code, in a running or a paused form. BuildByName picks the
 * form and hands over to Build, which makes the new scene active, sets fog and light, and then
 * adds the arena, the cameras, the zombies and the HUD through small helpers. Being paused is
 * three things kept in step: a time scale of 0, a visible "PAUSED" panel and an enabled blur on
 * the main camera. Build sets them at the start and the HUD's pause button flips them together.
 * The camera is found again by its name, "Main Camera", so that name has to stay the same
 * throughout.
 */
#include "RenderTestScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Orbiter.h"
#include "ZombieFigure.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ghast {

namespace {

// The weapon camera sees only this layer, the main camera everything else.
constexpr int kWeaponLayer = 9;

// Position, rotation and scale are local, so they are world values unless a parent is given.
// `material` is a bare name: "Crate" loads materials/Crate.json.
SceneObject& Prop(World& world, const char* name, const char* mesh, const char* material,
                  const Vector3& position, const Vector3& scale, const Vector3& euler = {},
                  Transform* parent = nullptr) {
  SceneObject& o = world.CreateObject(name, parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  o.AddComponent<MeshFilter>()->meshName = mesh;
  o.AddComponent<MeshRenderer>()->sharedMaterials = {
      ZombieFigure::LoadMaterial(world, std::string("materials/") + material + ".json")};
  return o;
}

// Both anchors are the same point, so `size` is the element's real size instead of a margin around
// its parent. `position` runs from that anchor to the pivot with y pointing up: {24, -60} from an
// upper-left anchor is 24 in and 60 down.
RectTransform& Element(World& world, const char* name, Transform& parent, const Vector2& anchor,
                       const Vector2& pivot, const Vector2& position, const Vector2& size) {
  SceneObject& o = world.CreateObject(name, &parent);
  auto* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return *rt;
}

// Returns the image so that the caller can go on to make it a partly filled bar or ring.
Image& Fill(RectTransform& rt, const Color& color) {
  auto* image = rt.sceneObject().AddComponent<Image>();
  image->color = color;
  return *image;
}

Text& Label(RectTransform& rt, const std::string& text, int size, TextAnchor alignment,
            const Color& color = Color::White()) {
  auto* t = rt.sceneObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  // Labels lie over other elements, and "PAUSE" covers its whole button; as a raycast target it
  // could take the click meant for the button.
  t->raycastTarget = false;
  return *t;
}

void BuildArena(World& world) {
  Prop(world, "Floor", "Plane", "Floor", {0, 0, 8}, {4, 1, 4});
  Prop(world, "Wall North", "Box", "Wall", {0, 2, 28}, {40, 4, 0.6f});
  Prop(world, "Wall West", "Box", "Wall", {-20, 2, 8}, {0.6f, 4, 40});
  Prop(world, "Wall East", "Box", "Wall", {20, 2, 8}, {0.6f, 4, 40});
  Prop(world, "Crate", "Box", "Crate", {-3.2f, 0.5f, 3.0f}, {1, 1, 1}, {0, 20, 0});
  Prop(world, "Crate (1)", "Box", "Crate", {-4.1f, 0.4f, 4.2f}, {0.8f, 0.8f, 0.8f}, {0, -10, 0});
  Prop(world, "Crate (2)", "Box", "Crate", {-3.3f, 1.3f, 3.1f}, {0.6f, 0.6f, 0.6f}, {0, 45, 0});
  Prop(world, "Barrel", "Cylinder", "Barrel", {3.4f, 0.6f, 3.5f}, {0.7f, 0.6f, 0.7f});
  Prop(world, "Barrel (1)", "Cylinder", "Barrel", {4.2f, 0.6f, 4.4f}, {0.7f, 0.6f, 0.7f});
  Prop(world, "Barricade", "Box", "Crate", {0.5f, 0.35f, 1.6f}, {3.0f, 0.7f, 0.2f}, {0, 0, 3});
  // A launcher left on the first crate, a fire in a barrel with a lamp over it.
  Prop(world, "Launcher Pickup", "models/Launcher.obj", "LauncherBody", {-3.2f, 1.08f, 3.0f},
       {1, 1, 1}, {0, 70, 90});
  // The lamp, the light and the sparks share x 4.2 and z 4.4 with the second barrel and are
  // stacked above it at 2.6, 1.8 and 1.25, so all four have to be moved together.
  Prop(world, "Lamp", "Sphere", "Lamp", {4.2f, 2.6f, 4.4f}, {0.25f, 0.25f, 0.25f});
  SceneObject& fire = world.CreateObject("Fire Light");
  fire.transform().SetPosition({4.2f, 1.8f, 4.4f});
  auto* light = fire.AddComponent<Light>();
  light->type = LightType::Point;
  light->color = Color(1.0f, 0.6f, 0.25f);
  light->intensity = 1.6f;
  light->range = 7.0f;
  SceneObject& sparks = world.CreateObject("Sparks");
  sparks.transform().SetPosition({4.2f, 1.25f, 4.4f});
  // Tips the emitter's forward axis straight up.
  sparks.transform().SetLocalEulerAngles({-90, 0, 0});
  auto* ps = sparks.AddComponent<ParticleSystem>();
  ps->startLifetime = 1.2f;
  ps->startSpeed = 1.6f;
  ps->startSize = 0.12f;
  ps->startColor = Color(1.0f, 0.65f, 0.2f, 1.0f);
  // At 40 a second, living 1.2 seconds each, about 48 sparks are in the air at once. The slightly
  // negative gravity below lets them drift upward.
  ps->emissionRate = 40.0f;
  ps->shapeRadius = 0.25f;
  ps->gravityModifier = -0.1f;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->material = ZombieFigure::LoadMaterial(world, "materials/Sparks.json");
  ps->Play();
}

void BuildCameras(World& world) {
  SceneObject& main = world.CreateObject("Main Camera");
  main.SetTag("MainCamera");
  main.transform().SetPosition({0, 1.65f, -4.5f});
  main.transform().SetLocalEulerAngles({8, 0, 0});
  auto* camera = main.AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->clearFlags = CameraClearFlags::Skybox;
  // Every layer bit except bit 9; the weapon camera's mask is the exact opposite, so the rifle is
  // drawn once, by that camera alone.
  camera->cullingMask = ~(1u << kWeaponLayer);
  main.AddComponent<PostProcessing>();

  SceneObject& weaponView = world.CreateObject("Weapon Camera", &main.transform());
  auto* weaponCamera = weaponView.AddComponent<Camera>();
  weaponCamera->depth = 1.0f;
  weaponCamera->fieldOfView = 50.0f;
  weaponCamera->nearClipPlane = 0.05f;
  // Clearing depth but not colour keeps the main camera's picture and lets the rifle draw over it,
  // even where a wall is nearer than the barrel.
  weaponCamera->clearFlags = CameraClearFlags::Depth;
  weaponCamera->cullingMask = 1u << kWeaponLayer;
  SceneObject& rifle = Prop(world, "Rifle", "models/Rifle.obj", "GunMetal", {0.26f, -0.27f, 0.62f},
                            {0.8f, 0.8f, 0.8f}, {-3, -6, 0}, &weaponView.transform());
  // Without this the rifle would stay on the layer it was created with, in the main camera's view
  // and out of the weapon camera's.
  rifle.SetLayer(kWeaponLayer);

  // A directional light shines the same way everywhere, so a rotation is enough and no position is
  // set.
  SceneObject& sun = world.CreateObject("Moon Light");
  sun.transform().SetLocalEulerAngles({40, -35, 0});
  auto* light = sun.AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = Color(0.75f, 0.8f, 1.0f);
  light->intensity = 0.9f;

  SceneObject& tracer = world.CreateObject("Tracer");
  auto* orbit = tracer.AddComponent<Orbiter>();
  // The circle spans x -3 to 3 and z 4 to 10, over the front of the crowd. At the Orbiter's
  // default 90 degrees a second, a trail of 0.8 seconds covers 72 degrees of it.
  orbit->centre = {0, 2.2f, 7};
  orbit->radius = 3.0f;
  auto* trail = tracer.AddComponent<TrailRenderer>();
  trail->time = 0.8f;
  trail->startWidth = 0.18f;
  trail->endWidth = 0.0f;
  trail->startColor = Color(1.0f, 0.9f, 0.5f, 1.0f);
  trail->endColor = Color(1.0f, 0.4f, 0.1f, 0.0f);
  trail->minVertexDistance = 0.05f;
  trail->sharedMaterials = {ZombieFigure::LoadMaterial(world, "materials/Tracer.json")};
}

// `paused` decides just whether the panel starts out visible; the panel and the button are built
// either way, so the level can be switched later.
void BuildHud(World& world, bool paused) {
  SceneObject& es = world.CreateObject("EventSystem");
  es.AddComponent<EventSystem>();
  SceneObject& hud = world.CreateObject("HUD");
  hud.AddComponent<RectTransform>();
  auto* canvas = hud.AddComponent<Canvas>();
  canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {RenderTestScene::kReferenceWidth,
                                 RenderTestScene::kReferenceHeight};
  canvas->matchWidthOrHeight = 0.5f;
  Transform& root = hud.transform();
  const Vector2 upperLeft(0, 1), upperRight(1, 1), lowerLeft(0, 0), lowerRight(1, 0);

  using S = RenderTestScene;
  RectTransform& frame =
      Element(world, "HealthBar", root, upperLeft, upperLeft,
              {S::kHealthBarLeft, -S::kHealthBarTop}, {S::kHealthBarWidth, S::kHealthBarHeight});
  Fill(frame, S::kHealthFrame);
  // Anchored to the middle of the frame's left edge, so the inset shows on all sides: 320 - 6 =
  // 314 wide and 28 - 6 = 22 high. At a fill amount of 0.7 about 220 of the 314 are coloured.
  RectTransform& fill = Element(
      world, "HealthFill", frame.transform(), {0, 0.5f}, {0, 0.5f}, {S::kHealthBarInset, 0},
      {S::kHealthBarWidth - 2 * S::kHealthBarInset, S::kHealthBarHeight - 2 * S::kHealthBarInset});
  Image& bar = Fill(fill, S::kHealthFill);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.SetFillAmount(S::kHealth);
  // The text is fixed and not derived from kHealth, so the two have to be changed together.
  Label(Element(world, "HealthText", frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                {S::kHealthBarWidth, S::kHealthBarHeight}),
        "70 / 100", 18, TextAnchor::MiddleCenter);

  Label(Element(world, "WaveText", root, {0.5f, 1}, {0.5f, 1}, {0, -18}, {400, 48}), "WAVE 3", 36,
        TextAnchor::UpperCenter, Color(1.0f, 0.85f, 0.3f));
  Label(Element(world, "KillsText", root, upperLeft, upperLeft, {24, -60}, {300, 30}),
        "KILLS 27   SCORE 4,180", 20, TextAnchor::UpperLeft);
  RectTransform& ammo =
      Element(world, "AmmoPanel", root, lowerRight, lowerRight, {-24, 24}, {220, 70});
  Fill(ammo, Color(0, 0, 0, 0.45f));
  Label(Element(world, "AmmoText", ammo.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60}),
        "24 / 90", 34, TextAnchor::MiddleCenter);

  // The reload ring, two thirds round.
  RectTransform& ringBack =
      Element(world, "ReloadRing", root, lowerLeft, lowerLeft, {30, 30}, {90, 90});
  Fill(ringBack, Color(0, 0, 0, 0.35f));
  Image& ring = Fill(Element(world, "ReloadFill", ringBack.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0, 0}, {80, 80}),
                     Color(0.3f, 0.85f, 1.0f, 0.9f));
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.SetFillAmount(0.66f);

  // Each arm is 12 long and centred 12 from the middle, so it runs from 6 to 18 and leaves a gap
  // of 12 across the centre.
  for (const Vector2& arm : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
    const Vector2 size = arm.x != 0 ? Vector2(12, 3) : Vector2(3, 12);
    Fill(Element(world, "Crosshair", root, {0.5f, 0.5f}, {0.5f, 0.5f}, arm * 12.0f, size),
         Color(1, 1, 1, 0.85f))
        .raycastTarget = false;
  }

  RectTransform& pausedRect =
      Element(world, "PausedPanel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {420, 160});
  SceneObject& pausedPanel = pausedRect.sceneObject();
  Fill(pausedRect, Color(0.05f, 0.05f, 0.08f, 0.75f));
  Label(Element(world, "PausedText", pausedRect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                {400, 120}),
        "PAUSED", 56, TextAnchor::MiddleCenter, Color(1.0f, 0.85f, 0.3f));
  // Hidden instead of left out, because the button's listener needs a panel to show.
  pausedPanel.SetActive(paused);

  RectTransform& pause =
      Element(world, "PauseButton", root, upperRight, upperRight, {-24, -24}, {120, 44});
  Fill(pause, Color(0.15f, 0.15f, 0.18f, 0.8f));
  auto* button = pause.sceneObject().AddComponent<Button>();
  World* w = &world;
  // The listener runs long after this function has returned, so it holds the panel through a Ref
  // and checks it on each click. The camera and its blur are looked up at click time too; the blur
  // does not exist yet when the listener is added.
  Ref<SceneObject> panel = &pausedPanel;
  button->onClick.AddListener([w, panel] {
    // The time scale itself is the state, with no flag beside it, so a level that started paused
    // resumes on the first click. Resuming sets the scale to 1, whatever it was before the pause.
    const bool pause = w->time().timeScale() != 0.0f;
    w->time().SetTimeScale(pause ? 0.0f : 1.0f);
    if (SceneObject* p = panel.get()) p->SetActive(pause);
    if (SceneObject* camera = w->Find("Main Camera"))
      if (auto* blur = camera->GetComponent<BlurEffect>()) blur->SetEnabled(pause);
  });
  Label(
      Element(world, "PauseText", pause.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 44}),
      "PAUSE", 20, TextAnchor::MiddleCenter);
}

}  // namespace

// An unknown name returns before anything is created, so the caller can go on to try it elsewhere.
bool RenderTestScene::BuildByName(World& world, const std::string& name) {
  if (name != kName && name != kPausedName) return false;
  Build(world, 12, name == kPausedName);
  return true;
}

void RenderTestScene::Build(World& world, int zombies, bool paused) {
  world.SetActiveScene(world.CreateScene(paused ? kPausedName : kName));
  RenderSettings& settings = RenderSettings::Of(world);
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  // Fog grows linearly from 12 to 40, so it is half strength at 26. The front row, 8.5 from the
  // camera, stays clear, while the north wall at 32.5 is about 73% fogged. Fog and sky have the
  // same colour, so distant things fade into the background.
  settings.fogStartDistance = 12.0f;
  settings.fogEndDistance = 40.0f;
  settings.fogColor = Color(0.2f, 0.22f, 0.27f, 1.0f);
  settings.skyboxColor = Color(0.2f, 0.22f, 0.27f, 1.0f);
  settings.ambientLight = Color(0.28f, 0.28f, 0.32f, 1.0f);
  settings.SetPostProcessing(true);

  BuildArena(world);
  BuildCameras(world);
  // Rows of ten, nearest first, each row a little wider; one translucent body at the front
  // shows the fade of a dying zombie.
  const int count = std::max(zombies, 1);
  // The spacing is 1.1 in the first row, giving x from -4.95 to 4.95, and 1.2 in the second,
  // giving -5.4 to 5.4. Odd columns stand 0.3 further back, less than the 1.3 between rows, so
  // rows do not mix. The yaw comes from the index and not from chance, so each build looks the
  // same: it stays within 160 to 199, and i = 1 gives 180 + 37 - 20 = 197.
  for (int i = 0; i < count; ++i) {
    const int row = i / 10, column = i % 10;
    const float x = (static_cast<float>(column) - 4.5f) * (1.1f + 0.1f * static_cast<float>(row));
    const float z = 4.0f + 1.3f * static_cast<float>(row) + 0.3f * static_cast<float>(column % 2);
    const float yaw = 180.0f + static_cast<float>((i * 37) % 40) - 20.0f;
    ZombieFigure::Build(world, {x, 0, z}, yaw, i, i == 3);
  }
  BuildHud(world, paused);
  // The blur is added even when the level is running, only disabled, so that the pause button
  // finds one to switch on.
  if (SceneObject* camera = world.Find("Main Camera")) {
    auto* blur = camera->AddComponent<BlurEffect>();
    blur->SetEnabled(paused);
  }
  if (paused) world.time().SetTimeScale(0.0f);
}

}  // namespace ghast
