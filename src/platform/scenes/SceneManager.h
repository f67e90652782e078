#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/SceneList.h"
#include "platform/core/WorldSystem.h"
#include "platform/scenes/AsyncOperation.h"
#include "platform/scenes/LoadSceneMode.h"

namespace ghast {

class ObjectFileReader;
class Scene;
class World;

// Scene changes by name or by index in the scene list (content/scenes.json). Runs at the start
// of each frame (FramePhase::SceneChanges):
// - LoadScene ("at once") takes effect at the start of the next frame, so the asking scene
//   finishes the frame it asked in. The file is read and built first; only then are the old
//   scenes unloaded (single mode; the persistent set stays) and the new objects created and
//   enabled in file order. A bad file changes nothing.
// - LoadSceneAsync reads the file on its first frame and builds objects in batches on the
//   following ones (more per frame at higher backgroundLoadingPriority) while the old scene
//   runs; it takes over once allowSceneActivation is true.
// - An unknown scene name or index is an engine error and no scene change.
// A single-mode load makes the new scene active; an additive load leaves the active scene.
class SceneManager final : public WorldSystem {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;
  static SceneManager& Of(World& world);

  // The scene list, read on first need (faults are engine errors; bad entries are left out).
  const SceneList& sceneList();
  int sceneCountInBuildSettings() { return sceneList().size(); }

  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Null (with the engine error) for an unknown scene.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);

  // Reads and activates a scene file now, outside the frame (boot, tools, tests). `file` is a
  // path inside content/. Null, with engine errors naming the file and the JSON path, when bad.
  Scene* LoadSceneFileNow(const std::string& file, const std::string& name, int buildIndex = -1,
                          LoadSceneMode mode = LoadSceneMode::Single);

  Scene& GetActiveScene();

  ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
  // Objects built per frame by an asynchronous load at a priority.
  static std::size_t ObjectsPerFrame(ThreadPriority priority);

  void RunPhase(FramePhase phase) override;
  void OnShutdown() override;

 private:
  struct Pending;

  int ResolveName(std::string_view name);
  int ResolveIndex(int buildIndex);
  std::unique_ptr<Pending> Start(int index, LoadSceneMode mode);
  // Reads the file into the reader; false (errors logged) when it is bad.
  bool Open(Pending& p);
  void Activate(Pending& p);
  void Fail(Pending& p);
  bool Step(Pending& p);  // one frame of asynchronous work; true when finished (or failed)

  World& world_;
  std::optional<SceneList> list_;
  std::vector<std::unique_ptr<Pending>> atOnce_;
  std::vector<std::unique_ptr<Pending>> async_;
};

}  // namespace ghast
