/*
 * Keeps animators and legacy players in two slot lists and steps them once per animation phase,
 * animators first. Each member remembers its slot, so joining and leaving need no search. Leaving
 * only empties the slot and counts a hole; RunPhase closes the holes before it starts stepping, so
 * indices stay valid while members come and go during the loops.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

}  // namespace

// Drops the holes, keeping the order, and tells each member its new slot.
template <class T>
void AnimationSystem::CompactList(std::vector<Ref<T>>& list, std::size_t& holes) {
  if (holes == 0) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    T* item = list[i].get();
    if (!item) continue;
    // Slots [A, empty, C] become [A, C], and C's slot goes from 2 to 1. With the old number
    // RemoveFrom would look in the wrong place and leave C listed.
    item->systemSlot_ = out;
    list[out++] = list[i];
  }
  list.resize(out);
  holes = 0;
}

template <class T>
void AnimationSystem::AddTo(std::vector<Ref<T>>& list, T& item) {
  // The remembered slot counts only if the entry there is this very item, so adding a member twice
  // changes nothing.
  if (item.systemSlot_ != kNoSlot && item.systemSlot_ < list.size() &&
      list[item.systemSlot_].get() == &item)
    return;
  item.systemSlot_ = list.size();
  list.push_back(Ref<T>(&item));
}

template <class T>
void AnimationSystem::RemoveFrom(std::vector<Ref<T>>& list, std::size_t& holes, T& item) {
  const std::size_t slot = item.systemSlot_;
  item.systemSlot_ = kNoSlot;
  if (slot >= list.size() || list[slot].get() != &item) return;
  list[slot].Reset();
  ++holes;
}

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  world.SubscribePhase(FramePhase::Animation, this);
}

void AnimationSystem::Add(Animator& animator) {
  AddTo(animators_, animator);
}
void AnimationSystem::Remove(Animator& animator) {
  RemoveFrom(animators_, animatorHoles_, animator);
}
void AnimationSystem::Add(Animation& player) {
  AddTo(players_, player);
}
void AnimationSystem::Remove(Animation& player) {
  RemoveFrom(players_, playerHoles_, player);
}

void AnimationSystem::Compact() {
  CompactList(animators_, animatorHoles_);
  CompactList(players_, playerHoles_);
}

void AnimationSystem::RunPhase(FramePhase phase) {
  // running_ turns away a nested call, which would compact the lists under the loop in progress.
  if (phase != FramePhase::Animation || running_) return;
  running_ = true;
  Compact();
  const float dt = world_.time().deltaTime();
  // Counts taken up front: members that join now start next frame.
  const std::size_t animators = animators_.size();
  for (std::size_t i = 0; i < animators; ++i) {
    // Fetched by index each round, because a member joining during a step can make the vector
    // reallocate.
    Animator* a = animators_[i].get();
    if (a && a->IsActiveAndEnabled()) a->Step(dt);
  }
  const std::size_t players = players_.size();
  for (std::size_t i = 0; i < players; ++i) {
    Animation* p = players_[i].get();
    if (p && p->IsActiveAndEnabled()) p->Step(dt);
  }
  running_ = false;
}

}  // namespace ghast
