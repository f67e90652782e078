/*
 * Builds a zombie out of engine objects, working from the hips outward. Build makes the tagged
 * root, then calls Joint for each bone and passes the new joint's transform on as the parent of
 * the next, so each position and angle is relative to the joint before it. Joint splits a bone
 * into an unscaled pivot and a scaled mesh child, and gets the material through LoadMaterial,
 * which asks the world's asset cache. A parent must exist before its children, which fixes the
 * order of the calls.
 */
#include "ZombieFigure.h"

#include <string>

#include "platform/content/AssetCache.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ghast {

namespace {

struct Part {
  const char* mesh;  // primitive
  Vector3 offset;    // from the joint
  Vector3 scale;
  // Bare name without folder or extension: "ZombieSkin" becomes materials/ZombieSkin.json. Joint
  // ignores it when the figure is fading.
  const char* material;
};

// Offset and scale go on the mesh child only; on the joint they would also shift and stretch the
// joints parented below it.
SceneObject& Joint(World& world, Transform& parent, const char* bone, const Vector3& at,
                   const Vector3& euler, const Part& part, bool fading) {
  SceneObject& joint = world.CreateObject(bone, &parent);
  joint.transform().SetLocalPosition(at);
  joint.transform().SetLocalEulerAngles(euler);
  SceneObject& shape = world.CreateObject(std::string(bone) + " Mesh", &joint.transform());
  shape.transform().SetLocalPosition(part.offset);
  shape.transform().SetLocalScale(part.scale);
  shape.AddComponent<MeshFilter>()->meshName = part.mesh;
  auto* renderer = shape.AddComponent<MeshRenderer>();
  const std::string material = fading ? std::string("materials/ZombieFade.json")
                                      : std::string("materials/") + part.material + ".json";
  renderer->sharedMaterials = {ZombieFigure::LoadMaterial(world, material)};
  return joint;
}

// A capsule `length` long and `width` across (the unit capsule is 2 m by 1 m).
Vector3 Limb(float width, float length) {
  // Height is 2 at scale 1, so the length is halved: Limb(0.11f, 0.32f) gives {0.11, 0.16, 0.11},
  // a capsule 0.32 m long.
  return {width, length * 0.5f, width};
}

}  // namespace

// A failed load is logged and does not stop the build: the returned reference keeps the path but
// has a null material behind it.
AssetRef<Material> ZombieFigure::LoadMaterial(World& world, const std::string& path) {
  std::string problem;
  std::shared_ptr<Material> material = AssetCache::Of(world).Load<Material>(path, problem);
  if (!material) Log::EngineError("material " + path + ": " + problem);
  return AssetRef<Material>(path, std::move(material));
}

SceneObject& ZombieFigure::Build(World& world, const Vector3& position, float yawDegrees,
                                 int variant, bool fading, Transform* parent) {
  SceneObject& root = world.CreateObject("Zombie", parent);
  root.SetTag("GhastZombie");
  root.transform().SetLocalPosition(position);
  root.transform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  Transform& r = root.transform();

  // Variants 0, 1 and 2 give -70, -78 and -86 degrees, and 3 starts again at -70. Negative X
  // angles swing a hanging arm forward.
  const float reach = -70.0f - static_cast<float>(variant % 3) * 8.0f;
  // Even variants lean 4 degrees, odd ones 10. Spine and chest both take the lean, so the chest
  // ends up tilted 8 or 20 degrees. Together with reach, the poses repeat after six variants.
  const float lean = static_cast<float>(variant % 2) * 6.0f + 4.0f;

  // The height follows from the leg: 0.95 - 0.05 - 0.42 - 0.4 puts the ankle at 0.08, and the foot
  // box reaches 0.08 below that, so a straight leg would end level with the root. A change to a
  // leg length has to be matched here.
  Transform& hips = Joint(world, r, "Hips", {0, 0.95f, 0}, {0, 0, 0},
                          {"Box", {0, 0, 0}, {0.34f, 0.18f, 0.2f}, "ZombiePants"}, fading)
                        .transform();
  Transform& spine = Joint(world, hips, "Spine", {0, 0.09f, 0}, {lean, 0, 0},
                           {"Box", {0, 0.14f, 0}, {0.36f, 0.28f, 0.2f}, "ZombieShirt"}, fading)
                         .transform();
  Transform& chest = Joint(world, spine, "Chest", {0, 0.28f, 0}, {lean, 0, 0},
                           {"Box", {0, 0.13f, 0}, {0.44f, 0.28f, 0.25f}, "ZombieShirt"}, fading)
                         .transform();
  Transform& neck = Joint(world, chest, "Neck", {0, 0.27f, 0}, {8, 0, 0},
                          {"Capsule", {0, 0.04f, 0}, Limb(0.1f, 0.1f), "ZombieSkin"}, fading)
                        .transform();
  Transform& head = Joint(world, neck, "Head", {0, 0.08f, 0}, {-6, 0, 4},
                          {"Box", {0, 0.13f, 0.01f}, {0.24f, 0.27f, 0.25f}, "ZombieSkin"}, fading)
                        .transform();
  for (float side : {-1.0f, 1.0f}) {
    // Eyes glow, so a zombie reads at a glance even in the fog.
    SceneObject& eye = world.CreateObject(side < 0 ? "LeftEye" : "RightEye", &head);
    // The head box's front face is at 0.01 + 0.25 / 2 = 0.135, so an eye centred there and 0.02
    // deep sticks out by 0.01. Moved further back it would vanish inside the head.
    eye.transform().SetLocalPosition({0.055f * side, 0.16f, 0.135f});
    eye.transform().SetLocalScale({0.05f, 0.03f, 0.02f});
    eye.AddComponent<MeshFilter>()->meshName = "Box";
    eye.AddComponent<MeshRenderer>()->sharedMaterials = {
        LoadMaterial(world, "materials/ZombieEyes.json")};
  }

  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const auto name = [&](const char* bone) { return std::string(left ? "Left" : "Right") + bone; };
    const std::string upperArm = name("UpperArm"), lowerArm = name("LowerArm"), hand = name("Hand");
    // The side term makes the arms uneven: with variant 0 the left one is at -74 degrees and the
    // right one at -66.
    Transform& ua = Joint(world, chest, upperArm.c_str(), {0.27f * side, 0.23f, 0},
                          {reach + side * 4.0f, 0, side * 6.0f},
                          {"Capsule", {0, -0.15f, 0}, Limb(0.11f, 0.32f), "ZombieShirt"}, fading)
                        .transform();
    Transform& la = Joint(world, ua, lowerArm.c_str(), {0, -0.3f, 0}, {-12, 0, 0},
                          {"Capsule", {0, -0.14f, 0}, Limb(0.09f, 0.3f), "ZombieSkin"}, fading)
                        .transform();
    Joint(world, la, hand.c_str(), {0, -0.28f, 0}, {0, 0, 0},
          {"Box", {0, -0.06f, 0}, {0.08f, 0.12f, 0.05f}, "ZombieSkin"}, fading);

    const std::string upperLeg = name("UpperLeg"), lowerLeg = name("LowerLeg"), foot = name("Foot");
    // The legs are caught in mid-stride, the left thigh 8 degrees forward and the right one 6
    // back. The knee angles add to these, leaving the shins at 2 and 10 degrees.
    Transform& ul =
        Joint(world, hips, upperLeg.c_str(), {0.1f * side, -0.05f, 0}, {left ? -8.0f : 6.0f, 0, 0},
              {"Capsule", {0, -0.21f, 0}, Limb(0.14f, 0.44f), "ZombiePants"}, fading)
            .transform();
    Transform& ll = Joint(world, ul, lowerLeg.c_str(), {0, -0.42f, 0}, {left ? 10.0f : 4.0f, 0, 0},
                          {"Capsule", {0, -0.2f, 0}, Limb(0.11f, 0.42f), "ZombiePants"}, fading)
                        .transform();
    Joint(world, ll, foot.c_str(), {0, -0.4f, 0}, {0, 0, 0},
          {"Box", {0, -0.04f, 0.05f}, {0.11f, 0.08f, 0.25f}, "Crate"}, fading);
  }
  return root;
}

}  // namespace ghast
