#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

class Material;
class SceneObject;
class Transform;
class World;

// The stand-in zombie model: a jointed figure of boxes and capsules about 1.8 m tall. Every
// joint is an object named after its humanoid bone ("Hips", "Spine", "Chest", "Neck", "Head",
// "LeftUpperArm", ...), parented as a skeleton and carrying no mesh itself; its visible part is
// a child "<bone> Mesh". An animator that finds bones by name can pose the figure by rotating
// the joints, and the meshes follow. Arms reach forward in the shamble pose.
class ZombieFigure {
 public:
  // `variant` shifts the arm pose a little so a crowd does not look cloned; `fading` draws the
  // body with the translucent material of a dying zombie.
  static SceneObject& Build(World& world, const Vector3& position, float yawDegrees,
                            int variant = 0, bool fading = false, Transform* parent = nullptr);
  // A material file of content through the world's asset cache; empty (reported) when it
  // cannot be read, which draws in the default grey.
  static AssetRef<Material> LoadMaterial(World& world, const std::string& path);
};

}  // namespace ghast
