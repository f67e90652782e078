#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace ghast::testing {

// Every lifecycle call of every Recorder, in order, as "name:Call@frame".
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const char* call, int frame) {
    lines.push_back(who + ":" + call + "@" + std::to_string(frame));
  }
  // The lines of one recorder, without frame numbers.
  std::vector<std::string> CallsOf(const std::string& who) const {
    std::vector<std::string> out;
    const std::string prefix = who + ":";
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size(), l.find('@') - prefix.size()));
    return out;
  }
  void Clear() { lines.clear(); }
};

// A component that writes each lifecycle call it receives into a Journal, and can run a
// callback from its Update (to destroy, create or deactivate things mid-frame).
class Recorder : public Behaviour {
 public:
  Journal* journal = nullptr;
  std::string label;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onCreate;
  int updates = 0;
  int fixedUpdates = 0;

  void OnCreate() override {
    Note("OnCreate");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("FixedUpdate");
  }
  void Update() override {
    ++updates;
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) {
    if (journal) journal->Add(label.empty() ? sceneObject().name() : label, call,
                              world().time().frameCount());
  }
};

// Attaches a Recorder writing to `journal` under `label` (the object's name by default).
inline Recorder* Record(SceneObject& o, Journal& journal, std::string label = {}) {
  // Attach unconfigured and configure before callbacks fire: build it unattached first.
  auto r = NewComponent<Recorder>();
  r->journal = &journal;
  r->label = std::move(label);
  return static_cast<Recorder*>(o.AttachComponent(std::move(r)));
}

}  // namespace ghast::testing
