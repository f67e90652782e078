// Cost of mixing one device block (1024 stereo frames) against the number of voices, as SDL's
// callback does it, and of the audio system's per-frame upkeep against the number of sources.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

// The voices share one second of samples and loop, so they never run dry however many blocks are
// mixed. A block lasts 1024 / 48000 s, about 21.3 ms, which is the time the whole mix must stay
// under in real playback.
void BM_MixVoices(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  auto samples = std::make_shared<const std::vector<float>>(22050, 0.1f);
  std::vector<DeviceVoice> voices;
  for (int i = 0; i < count; ++i) {
    DeviceVoice v;
    v.id = static_cast<std::uint64_t>(i + 1);
    v.samples = samples;
    v.frequency = 22050;  // resampled to 48 kHz
    // Pitches from 1.00 to 1.09 give the voices different resampling steps; at 1.00 a voice moves
    // 22050 / 48000, about 0.46 source samples, per output frame.
    v.pitch = 1.0f + 0.01f * static_cast<float>(i % 10);
    v.loop = true;
    voices.push_back(v);
  }
  VoiceMixer mixer(48000);
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(voices, out.data(), 1024);
    // Keeps the compiler from dropping a mix whose output is otherwise unread.
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_voice_block"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixVoices)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// Times whole world frames, so ns_per_source includes a share of the frame's fixed cost, and that
// share weighs more with 32 sources than with 256.
void BM_AudioFrames(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  AssetRef<AudioClip> clip(
      "", std::make_shared<AudioClip>("loop", 1, 22050, std::vector<float>(22050, 0.1f)));
  for (int i = 0; i < count; ++i) {
    auto* s = world.CreateObject("Speaker").AddComponent<AudioSource>();
    s->clip = clip;
    // The clip lasts one second; without looping the sources would finish during a long
    // measurement and leave less to do.
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->Play();
  }
  for (auto _ : state) world.RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_source"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioFrames)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ghast
