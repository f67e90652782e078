#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationStateBehaviour.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Component.h"

namespace ghast::testing {

// Writes every call it gets as "label:Enter@0.25" (normalised time, two decimals) into one
// journal shared by all instances, with the instance that took it.
class RecordingBehaviour : public AnimationStateBehaviour {
 public:
  std::string label = "state";

  struct Line {
    std::string text;
    const RecordingBehaviour* instance;
    int layer;
  };
  static std::vector<Line>& Journal() {
    static std::vector<Line> lines;
    return lines;
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const Line& l : Journal()) out.push_back(l.text);
    return out;
  }

  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
    Note("Enter", info, layer);
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int layer) override {
    Note("Update", info, layer);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override {
    Note("Exit", info, layer);
  }

 private:
  void Note(const char* call, const AnimatorStateInfo& info, int layer) {
    char t[16];
    std::snprintf(t, sizeof t, "%.2f", info.normalizedTime);
    Journal().push_back({label + ":" + call + "@" + t, this, layer});
  }
};

// Receives clip events by name (registered methods "Footstep", "Say", "Land").
class EventReceiver : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Footstep(int foot) { calls.push_back("Footstep(" + std::to_string(foot) + ")"); }
  void Say(std::string_view text) { calls.push_back("Say(" + std::string(text) + ")"); }
  void Land() { calls.push_back("Land()"); }
};

}  // namespace ghast::testing
