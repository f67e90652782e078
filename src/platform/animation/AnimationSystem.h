#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

class Animation;
class Animator;
class World;

// Steps the world's animators and legacy animation players in the frame's animation phase
// (after navigation, before tweens and LateUpdate), with the frame's scaled time, in the order
// they were enabled. Made when the first of them is enabled; each joins in its OnEnable and
// leaves in its OnDisable. One enabled during the phase is stepped from the next frame on; one
// disabled or destroyed during it is skipped.
class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(Animation& player);
  void Remove(Animation& player);
  std::size_t animatorCount() const { return animators_.size() - animatorHoles_; }

  void RunPhase(FramePhase phase) override;

 private:
  void Compact();
  template <class T>
  static void CompactList(std::vector<Ref<T>>& list, std::size_t& holes);
  template <class T>
  static void AddTo(std::vector<Ref<T>>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<Ref<T>>& list, std::size_t& holes, T& item);

  World& world_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> players_;
  std::size_t animatorHoles_ = 0;
  std::size_t playerHoles_ = 0;
  bool running_ = false;
};

}  // namespace ghast
