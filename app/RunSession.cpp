#include "RunSession.h"

#include "RenderTestScene.h"
#include "platform/core/World.h"
#include "platform/scenes/SceneManager.h"

namespace ghast {

namespace {
// After the level ends the run goes on long enough to show the result screen fading in.
constexpr double kAfterTheEnd = 3.0;
}  // namespace

RunSession::RunSession(World& world, const RunOptions& options) : world_(world), report_(world) {
  // The first frame opens the starting scene (an unknown name is an engine error). The
  // drawing's test levels are made in code; every other name is a scene file.
  SceneManager& scenes = SceneManager::Of(world);
  if (!RenderTestScene::BuildByName(world, options.scene)) {
    if (!options.scene.empty())
      scenes.LoadScene(options.scene);
    else if (scenes.sceneCountInBuildSettings() > 0)
      scenes.LoadScene(0);
  }
  if (options.autoplay) bot_ = std::make_unique<Autoplayer>(world);
}

void RunSession::BeforeFrame() {
  if (bot_) bot_->Think();
}

void RunSession::AfterFrame() {
  report_.Observe();
  if (report_.ended() && endedAt_ < 0.0) endedAt_ = world_.time().unscaledTime();
}

bool RunSession::ResultShown() const {
  return endedAt_ >= 0.0 && world_.time().unscaledTime() >= endedAt_ + kAfterTheEnd;
}

}  // namespace ghast
