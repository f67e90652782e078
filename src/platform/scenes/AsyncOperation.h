#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scenes/LoadSceneMode.h"

namespace ghast {

// An asynchronous scene load, shared between the scene manager and whoever asked. Progress runs
// from 0 to 0.9 while the file is read and its objects are built (the old scene keeps running);
// the new scene takes over at the start of a frame once `allowSceneActivation` is true, and then
// progress is 1 and isDone is true. Held back, progress stays at 0.9.
class AsyncOperation {
 public:
  // Set by the game at any time; read at the start of each frame.
  bool allowSceneActivation = true;

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // The file was bad: the load stopped with no scene change and will never be done.
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return sceneName_; }
  LoadSceneMode mode() const { return mode_; }

  // Called once, right after the new scene took over.
  void OnCompleted(std::function<void()> callback) { completed_.push_back(std::move(callback)); }

 private:
  friend class SceneManager;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  std::vector<std::function<void()>> completed_;
};

}  // namespace ghast
