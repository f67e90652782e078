#include <cstdlib>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// SDL's dummy driver runs the real callback thread without a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  SdlAudioDeviceTest() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
  ~SdlAudioDeviceTest() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioDeviceTest, WorldWithAWindowPlaysThroughSdl) {
  WorldOptions options;
  options.headless = false;
  World world(options);
  world.SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
  AudioSystem& audio = world.GetOrAddSystem<AudioSystem>();
  if (std::string(audio.device().name()) != "SDL") GTEST_SKIP() << "SDL has no dummy audio";
  auto clip = ConstantClip(0.2f);
  auto* source = world.CreateObject("Speaker").AddComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  // The main thread keeps handing over voice lists while the callback mixes them.
  for (int i = 0; i < 20; ++i) world.RunFrame();
  EXPECT_FALSE(source->isPlaying());
  world.Shutdown();
}

}  // namespace
}  // namespace ghast::testing
