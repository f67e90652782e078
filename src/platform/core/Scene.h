#pragma once

#include <string>
#include <vector>

namespace ghast {

class SceneObject;
class Transform;

// One loaded scene (or the persistent set): its name, its place in the scene list and its root
// objects in sibling order. Owned by the World.
class Scene {
 public:
  Scene(std::string name, int buildIndex, bool persistentSet)
      : name_(std::move(name)), buildIndex_(buildIndex), persistentSet_(persistentSet) {}

  const std::string& name() const { return name_; }
  // Position in the game's scene list, -1 for scenes made in code and the persistent set.
  int buildIndex() const { return buildIndex_; }
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  bool isPersistentSet() const { return persistentSet_; }
  bool isLoaded() const { return loaded_; }

  std::vector<Transform*>& rootTransforms() { return roots_; }
  const std::vector<Transform*>& rootTransforms() const { return roots_; }
  std::vector<SceneObject*> GetRootObjects() const;

 private:
  friend class World;
  std::string name_;
  int buildIndex_;
  std::string path_;
  bool persistentSet_;
  bool loaded_ = true;
  std::vector<Transform*> roots_;
};

}  // namespace ghast
