#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/Template.h"
#include "platform/core/BoundEvent.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/reflection/AssetRef.h"
#include "platform/reflection/DataAsset.h"
#include "platform/reflection/Json.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace ghast::testing {

enum class Mood { Calm = 0, Angry = 4 };

struct Sound {
  std::string clip;
  float volume = 1.0f;
  std::vector<int> channels;
};

class Settings : public DataAsset {
 public:
  float value = 0.5f;
  Ref<Settings> next;
};

// A component with a field of every kind the content layer supports, and methods of every
// argument kind.
class Gadget : public Behaviour {
 public:
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  double precise = 0.25;
  std::string label = "gadget";
  Vector2 v2{1, 2};
  Vector3 v3{0, 0, 0};
  Vector4 v4{0, 0, 0, 0};
  Quaternion turn{1, 0, 0, 0};
  Color tint = Color::White();
  Mood mood = Mood::Calm;
  Ref<SceneObject> buddy;
  Ref<Gadget> partner;
  Ref<Transform> anchor;
  Ref<Settings> settings;
  AssetRef<Template> spawn;
  Sound sound;
  std::vector<Sound> sounds;
  std::vector<Ref<SceneObject>> crowd;
  std::vector<float> weights;
  BoundEvent onPoke;

  // What the methods received, in order.
  std::vector<std::string> calls;
  void Poke() { calls.push_back("Poke"); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Toggle(bool b) { calls.push_back(b ? "Toggle on" : "Toggle off"); }
  void Meet(SceneObject* o) { calls.push_back("Meet " + (o ? o->name() : std::string("nobody"))); }
};

// A Recorder made by the content loader: it journals into SceneRecorder::journal.
class SceneRecorder : public Recorder {
 public:
  static inline Journal* current = nullptr;
  SceneRecorder() { journal = current; }
};

// Looks for an object by name when it is created, as game code does at creation.
class SceneFinder : public Behaviour {
 public:
  std::string lookFor;
  bool found = false;
  void OnCreate() override { found = world().Find(lookFor) != nullptr; }
};

// The journal's lines without fixed steps (which depend on how frames meet the physics step).
std::vector<std::string> FrameCalls(const std::vector<std::string>& lines);

// A content folder in a temporary directory, filled by the test.
class ContentFolder {
 public:
  ContentFolder();
  const std::filesystem::path& root() const { return dir_.path(); }
  void Write(const std::string& name, const std::string& text) const;
  void WriteJson(const std::string& name, const Json& json) const { Write(name, json.dump(2)); }

 private:
  TempDir dir_;
};

// Whether two documents match, numbers within `tolerance` (Euler angles pass through
// quaternions). On a mismatch `where` names the first differing JSON pointer.
bool NearlyEqual(const Json& a, const Json& b, std::string& where, double tolerance = 1e-3,
                 const std::string& path = "");

}  // namespace ghast::testing
