/*
 * Carries out scene changes as loads that are queued first and worked off in the SceneChanges
 * phase. A request is checked against the scene list and becomes a Pending, which waits in atOnce_
 * or async_. Both kinds pass the same stages: Open reads the file and creates the scene, the
 * reader makes the objects and reads their fields, and Activate puts the scene in force; Fail
 * undoes a load that breaks before activation. At-once loads run through all stages in one phase,
 * asynchronous ones take one Step per frame. LoadSceneFileNow runs the stages directly, without a
 * queue.
 */
#include "platform/scenes/SceneManager.h"

#include <algorithm>

#include "platform/content/ContentDirectory.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace ghast {

// One load on its way through the stages. It owns its reader, while the scene belongs to the world
// and is only pointed to, so a load that is given up must have its scene unloaded by hand (see
// Fail).
struct SceneManager::Pending {
  std::string name;
  std::string file;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;  // null for "at once"
  std::unique_ptr<ObjectFileReader> reader;
  Scene* scene = nullptr;  // the scene being built
  bool opened = false;
  bool ready = false;  // built; waiting for activation
  std::size_t parseUnits = 1;
  std::size_t totalUnits = 1;
  std::size_t doneUnits = 0;
};

SceneManager::SceneManager(World& world) : world_(world) {
  world.SubscribePhase(FramePhase::SceneChanges, this);
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Of(World& world) {
  return world.GetOrAddSystem<SceneManager>();
}

// The list is kept after the first read, so its errors are logged once and later changes to the
// file are not seen by this manager.
const SceneList& SceneManager::sceneList() {
  if (!list_) {
    std::vector<ContentError> errors;
    list_ = SceneList::Read(ContentDirectory::Root(world_), errors);
    for (const ContentError& e : errors) Log::EngineError(e.ToString());
  }
  return *list_;
}

Scene& SceneManager::GetActiveScene() {
  return world_.activeScene();
}

std::size_t SceneManager::ObjectsPerFrame(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Low:
      return 100;
    case ThreadPriority::BelowNormal:
      return 250;
    case ThreadPriority::Normal:
      return 500;
    case ThreadPriority::High:
      return 2000;
  }
  return 500;
}

int SceneManager::ResolveName(std::string_view name) {
  const int index = sceneList().IndexOf(name);
  if (index < 0)
    Log::EngineError("scene '" + std::string(name) +
                     "' cannot be loaded: it is not in the scene list (content/scenes.json)");
  return index;
}

int SceneManager::ResolveIndex(int buildIndex) {
  if (!sceneList().At(buildIndex)) {
    Log::EngineError("scene number " + std::to_string(buildIndex) +
                     " cannot be loaded: the scene list has " + std::to_string(sceneList().size()) +
                     " scenes");
    return -1;
  }
  return buildIndex;
}

// The index must have passed ResolveName or ResolveIndex: the entry is used without a null check.
// Name and file are copied, and nothing is read from disk until the phase runs.
std::unique_ptr<SceneManager::Pending> SceneManager::Start(int index, LoadSceneMode mode) {
  const SceneList::Entry* entry = sceneList().At(index);
  auto p = std::make_unique<Pending>();
  p->name = entry->name;
  p->file = entry->file;
  p->buildIndex = index;
  p->mode = mode;
  return p;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int index = ResolveName(name);
  if (index >= 0) atOnce_.push_back(Start(index, mode));
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const int index = ResolveIndex(buildIndex);
  if (index >= 0) atOnce_.push_back(Start(index, mode));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  const int index = ResolveName(name);
  return index >= 0 ? LoadSceneAsync(index, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const int index = ResolveIndex(buildIndex);
  if (index < 0) return nullptr;
  auto p = Start(index, mode);
  p->op = std::make_shared<AsyncOperation>();
  p->op->sceneName_ = p->name;
  p->op->mode_ = mode;
  auto op = p->op;
  async_.push_back(std::move(p));
  return op;
}

// Errors of reading the file are logged here, those of the reader by Fail, so a caller that gets
// false must call Fail. The scene is created only after the text has been prepared, which leaves
// p.scene null on failure.
bool SceneManager::Open(Pending& p) {
  p.opened = true;
  const auto root = ContentDirectory::Root(world_);
  std::vector<ContentError> errors;
  std::string problem;
  const auto path = ContentDirectory::Resolve(root, p.file, problem);
  std::optional<std::string> text;
  if (path.empty())
    errors.push_back({p.file, "", problem});
  else
    text = JsonFile::ReadText(path, p.file, errors);
  p.reader = std::make_unique<ObjectFileReader>(world_, p.file);
  if (!text || !p.reader->PrepareText(*text)) {
    for (const ContentError& e : errors) Log::EngineError(e.ToString());
    return false;
  }
  // Reading the file counts as a fifth of building its objects, and each object is counted
  // twice: once when made, once when its fields are read.
  const std::size_t n = p.reader->objectCount();
  // With 50 objects this gives 10 units for the file and 110 in all. With 3 objects 3 / 5 rounds
  // down to 0 and is raised to 1, so totalUnits is at least 1 and the division in Step is never by
  // zero.
  p.parseUnits = std::max<std::size_t>(1, n / 5);
  p.totalUnits = p.parseUnits + 2 * n;
  p.doneUnits = p.parseUnits;
  p.scene = &world_.CreateScene(p.name, p.buildIndex);
  p.scene->SetPath(p.file);
  return true;
}

// Works for a load stopped at any stage before activation: the reader and the scene are each
// optional. The reader gives up its work before the scene it was building into is unloaded.
void SceneManager::Fail(Pending& p) {
  if (p.reader) {
    for (const ContentError& e : p.reader->errors()) Log::EngineError(e.ToString());
    p.reader->Abandon();
  }
  if (p.scene) world_.UnloadScene(*p.scene);
  p.scene = nullptr;
  Log::EngineError("scene '" + p.name + "' was not loaded: " + p.file + " is invalid");
  if (p.op) p.op->failed_ = true;
}

// Needs a load whose objects are all made and read. The order matters: old scenes go first, then
// the new one becomes active, and only then does the reader finish, so the new objects come to
// life with the old scenes already gone.
void SceneManager::Activate(Pending& p) {
  if (p.mode == LoadSceneMode::Single) {
    // Every scene goes except the new one and those other loads are still building.
    std::vector<Scene*> gone;
    for (const auto& s : world_.scenes()) {
      if (s.get() == p.scene) continue;
      const bool building = std::any_of(async_.begin(), async_.end(),
                                        [&](const auto& other) { return other->scene == s.get(); });
      if (!building) gone.push_back(s.get());
    }
    for (Scene* s : gone) world_.UnloadScene(*s);
    world_.SetActiveScene(*p.scene);
  }
  p.reader->Finish();
  // The agents of the new objects are enabled by now; the mesh they walk on is the loaded
  // scenes' (a level without navigation geometry clears it).
  world_.GetOrAddSystem<NavigationSystem>().RebuildFromScene();
  if (p.op) {
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
    // The list is moved out before the calls, so a callback that touches the operation's own list
    // does not disturb this loop. Progress and the done flag are set earlier, so callbacks see a
    // finished operation.
    const auto callbacks = std::move(p.op->completed_);
    for (const auto& c : callbacks) c();
  }
}

// The branches exclude each other, so a load needs at least three frames: one to open, one or more
// to build, one to activate. A finished build with allowSceneActivation still false comes back
// here each frame and does nothing but report its progress.
bool SceneManager::Step(Pending& p) {
  if (!p.opened) {
    if (!Open(p)) {
      Fail(p);
      return true;
    }
  } else if (!p.ready) {
    std::size_t budget = ObjectsPerFrame(backgroundLoadingPriority);
    ObjectFileReader& r = *p.reader;
    if (!r.created()) {
      const std::size_t before = r.createdCount();
      r.CreateSome(*p.scene, budget);
      // Making and reading share one frame's budget. At Normal priority (500) with 300 objects
      // left to make, 200 remain for reading fields in the same frame.
      budget -= std::min(budget, r.createdCount() - before);
    }
    if (r.created() && budget > 0 && !r.read()) r.ReadSome(budget);
    p.doneUnits = p.parseUnits + r.createdCount() + r.readCount();
    if (!r.ok()) {
      Fail(p);
      return true;
    }
    if (r.created() && r.read()) {
      p.ready = true;
      p.doneUnits = p.totalUnits;
    }
  } else if (p.op->allowSceneActivation) {
    Activate(p);
    return true;
  }
  // Building fills the first 0.9 and activation sets 1. With 50 objects all made and none read,
  // this is 0.9 * 60 / 110, about 0.49; a load waiting for activation stays at 0.9.
  p.op->progress_ = 0.9f * static_cast<float>(p.doneUnits) / static_cast<float>(p.totalUnits);
  return false;
}

void SceneManager::RunPhase(FramePhase phase) {
  if (phase != FramePhase::SceneChanges) return;
  // Loads asked for during this phase (by OnCreate of a new scene) wait for the next frame.
  std::vector<std::unique_ptr<Pending>> due;
  due.swap(atOnce_);
  for (auto& p : due) {
    if (!Open(*p)) {
      Fail(*p);
      continue;
    }
    if (!p->reader->ReadAll(*p->scene)) {
      Fail(*p);
      continue;
    }
    Activate(*p);
  }
  // A completion callback may call LoadSceneAsync and grow async_, which would break a walk over
  // the vector itself. The Pending objects are held by unique_ptr, so these plain pointers stay
  // valid until the erase below; loads added meanwhile get their first step next frame.
  std::vector<Pending*> running;
  for (auto& p : async_) running.push_back(p.get());
  std::vector<Pending*> finished;
  for (Pending* p : running)
    if (Step(*p)) finished.push_back(p);
  async_.erase(std::remove_if(async_.begin(), async_.end(),
                              [&](const auto& p) {
                                return std::find(finished.begin(), finished.end(), p.get()) !=
                                       finished.end();
                              }),
               async_.end());
}

// The name and index are taken as given and not looked up in the scene list. The load has no
// operation, so its outcome is told by the returned pointer alone; the world owns the scene.
Scene* SceneManager::LoadSceneFileNow(const std::string& file, const std::string& name,
                                      int buildIndex, LoadSceneMode mode) {
  Pending p;
  p.name = name;
  p.file = file;
  p.buildIndex = buildIndex;
  p.mode = mode;
  if (!Open(p) || !p.reader->ReadAll(*p.scene)) {
    Fail(p);
    return nullptr;
  }
  Activate(p);
  return p.scene;
}

// Readers of half-built scenes are abandoned before they are destroyed. At-once loads still in the
// queue have not been opened, so they have no reader to stop.
void SceneManager::OnShutdown() {
  for (auto& p : async_)
    if (p->reader) p->reader->Abandon();
  async_.clear();
  atOnce_.clear();
}

}  // namespace ghast
