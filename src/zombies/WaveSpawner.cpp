/*
 * Creates the zombies of the listed waves up front, inactive, and releases them in batches through
 * coroutines. Start builds the stock and launches StartWave, which closes a finished wave, waits
 * on _delayTimer and calls SpawnThisWaveZombies; a death comes back in through
 * SpawnHelper::DetachFromWave, which starts StartWave again. The routines share _currentWave,
 * _currentWaveTotalZombies, _delayTimer and the spawn points' counts, so a value read before a
 * co_await may have changed after it. Banners run as routines of their own and do not hold up the
 * waves.
 */
#include "zombies/WaveSpawner.h"

#include <cmath>

#include "outcome/GameWin.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "zombies/SpawnHelper.h"

namespace ghast {

namespace {
constexpr float kBannerFadeSeconds = 0.2f;
}  // namespace

void WaveSpawner::OnCreate() {
  Instance = this;
  _soundProperties.Initialize(sceneObject());
}

void WaveSpawner::Start() {
  if (SceneObject* banner = world().Find("WavesHUD"))
    WavesHUD = banner->GetComponent<CanvasGroup>();
  if (!Target)
    if (SceneObject* player = world().FindWithTag("Player")) Target = &player->transform();
  InitializeWaves();
  SpawnAllWaves();
  StartRoutine(StartWave(true));
}

void WaveSpawner::InitializeWaves() {
  if (!Target) {
    Log::Warning("Please assign a Target");
    return;
  }
  if (_SpawnPoints.empty()) {
    Log::Warning("Please assign Spawn Points");
    return;
  }
  if (_Waves.empty()) {
    Log::Warning("Please Create at least one Wave to start!");
    return;
  }
  for (int w = 0; w < static_cast<int>(_Waves.size()); ++w) {
    // A copy of the list: creating a zombie runs its creation, which must not see the list move.
    const std::vector<AssetRef<Template>> types = _Waves[static_cast<std::size_t>(w)]._ZombieTypes;
    for (const AssetRef<Template>& type : types)
      if (type) CreateZombie(w, *type);
  }
}

void WaveSpawner::SpawnAllWaves() {
  for (int w = 0; w < static_cast<int>(_Waves.size()); ++w) {
    _currentWave = w;
    Wave& wave = _Waves[static_cast<std::size_t>(w)];
    _currentWaveTotalZombies = static_cast<int>(wave._myZombies.size());
    const std::vector<AssetRef<Template>> types = wave._ZombieTypes;
    bool anyType = false;
    for (const AssetRef<Template>& type : types) anyType = anyType || static_cast<bool>(type);
    if (!anyType) {
      // Nothing to draw from: the wave keeps what it has instead of drawing forever.
      if (_currentWaveTotalZombies < wave.NoOfZombies)
        Log::Warning("Wave " + std::to_string(w) + " has no zombie type to fill it with");
      continue;
    }
    // InitializeWaves normally made one zombie per template already, so with NoOfZombies 5 and two
    // templates three more are drawn. Each template gets about an even chance per pass, and a pass
    // may add none. A wave with more templates than NoOfZombies skips this loop and keeps its
    // extra zombies.
    while (_currentWaveTotalZombies < wave.NoOfZombies) {
      for (const AssetRef<Template>& type : types) {
        if (_currentWaveTotalZombies >= wave.NoOfZombies) break;
        if (!type) continue;
        if (world().random().Value() <= 0.5f) {
          CreateZombie(w, *type);
          // Counts the attempt even if Instantiate gave nothing, so the loop still ends, with a
          // smaller wave.
          ++_currentWaveTotalZombies;
        }
      }
    }
  }
  // The loop used both counters as scratch; StartWave needs them back at the first wave with
  // nothing released.
  _currentWave = 0;
  _currentWaveTotalZombies = 0;
}

void WaveSpawner::CreateZombie(int wave, const Template& source) {
  SceneObject* zombie = Instantiate(world(), source, &transform(), false);
  if (!zombie) return;
  zombie->SetName(zombie->name() + " Wave : " + std::to_string(wave));
  zombie->transform().SetLocalPosition(Vector3(0.0f));
  zombie->transform().SetLocalEulerAngles(Vector3(0.0f));
  zombie->SetActive(false);
  _Waves[static_cast<std::size_t>(wave)]._myZombies.emplace_back(zombie);
  ++_totalZombiesSpawned;
}

void WaveSpawner::StartWaveRoutine(bool shouldPlayStartClip) {
  StartRoutine(StartWave(shouldPlayStartClip));
}

Routine WaveSpawner::StartWave(bool shouldPlayStartClip) {
  const auto waveCount = [this] { return static_cast<int>(_Waves.size()); };
  // No waves at all, or every wave already over (another routine ended the last one).
  if (_currentWave < 0 || _currentWave >= waveCount()) co_return;

  const Wave& current = _Waves[static_cast<std::size_t>(_currentWave)];
  if (current._myZombies.empty() || !current._myZombies.front()) {
    _currentWaveTotalZombies = 0;
    // After this step the zero-based index equals the one-based number of the wave just ended: 0
    // becomes 1 and the banner reads "Wave 1 Survived !".
    ++_currentWave;
    for (WaveSpawnPoint& point : _SpawnPoints) point.currentlySpawned = 0;
    _soundProperties.PlayClip(WaveClipType::End);
    // Restarts the delay for the new wave. After a death in mid-wave the timer is still past
    // WaveStartDelay, so the refill below does not wait it out again.
    _delayTimer = 0.0f;
    shouldPlayStartClip = true;
    ShowBanner("Wave " + std::to_string(_currentWave) + " Survived !");
    Log::Message("All Zombies Dead, Starting next wave : " + std::to_string(_currentWave));
  }

  if (_currentWave >= waveCount()) {
    _soundProperties.PlayClip(WaveClipType::Finish);
    Log::Message("Waves Finished!!!");
    ShowBanner("All waves Survived !");
    if (GameWinOnEnd)
      if (GameWin* win = GameWin::Instance.get()) win->EnableGameWin();
    co_return;
  }

  if (_currentWaveTotalZombies >= _Waves[static_cast<std::size_t>(_currentWave)].NoOfZombies)
    co_await NextFrame();

  while (true) {
    // The comparison is strict, so even a delay of 0 waits until a frame has added time.
    if (_delayTimer > WaveStartDelay) {
      SpawnThisWaveZombies(shouldPlayStartClip);
      co_return;
    }
    _delayTimer += world().time().deltaTime();
    co_await NextFrame();
  }
}

void WaveSpawner::SpawnThisWaveZombies(bool shouldPlayStartClip) {
  // A routine that waited out its delay after the last wave ended has nothing left to release.
  if (_currentWave < 0 || _currentWave >= static_cast<int>(_Waves.size())) return;
  if (shouldPlayStartClip) {
    _soundProperties.PlayClip(WaveClipType::Start);
    ShowBanner("Wave " + std::to_string(_currentWave + 1));
  }
  // A copy: releasing a zombie runs its creation, and nothing it does may move the list.
  const std::vector<Ref<SceneObject>> zombies =
      _Waves[static_cast<std::size_t>(_currentWave)]._myZombies;
  for (const Ref<SceneObject>& ref : zombies) {
    SceneObject* zombie = ref.get();
    // A SpawnHelper marks a zombie as already released, which lets this method run again for the
    // same wave without placing it twice.
    if (!zombie || zombie->GetComponent<SpawnHelper>()) continue;
    Transform* point = DetermineSpawnPoint();
    // Points are full or too far away: the rest stay inactive until another StartWave routine gets
    // here. With five zombies and two points of maxAllowed 2 in reach, four come out and the fifth
    // waits for a death.
    if (!point) {
      Log::Message("No spawn Point Found");
      return;
    }
    // Target, wave and place are set before SetActive(true), so the zombie has them when it
    // becomes active.
    zombie->AddComponent<SpawnHelper>()->Initialize(Target.get(), _currentWave, point, this);
    zombie->transform().SetParent(point, false);
    zombie->transform().SetLocalPosition(Vector3(0.0f));
    zombie->transform().SetLocalEulerAngles(Vector3(0.0f));
    zombie->SetActive(true);
    ++_currentWaveTotalZombies;
  }
}

Transform* WaveSpawner::DetermineSpawnPoint() {
  const Transform* target = Target.get();
  if (!target) return nullptr;
  for (WaveSpawnPoint& entry : _SpawnPoints) {
    Transform* point = entry.SpawnPoint.get();
    if (!point || entry.currentlySpawned >= entry.maxAllowed) continue;
    if (glm::distance(point->position(), target->position()) > maxSpawnDistance) continue;
    // Takes the place at once, so the next call in the same release loop sees it as used;
    // DetachFromWave gives it back.
    ++entry.currentlySpawned;
    return point;
  }
  return nullptr;
}

void WaveSpawner::ShowBanner(std::string text) {
  if (WavesHUD) StartRoutine(WaveUIText(std::move(text)));
}

Routine WaveSpawner::WaveUIText(std::string text) {
  CanvasGroup* banner = WavesHUD.get();
  if (!banner) co_return;
  if (Text* label = banner->sceneObject().GetComponentInChildren<Text>()) label->text = text;
  for (float et = 0.0f; et < kBannerFadeSeconds; et += world().time().deltaTime()) {
    // The banner is fetched anew after each wait, since it can be destroyed while the routine
    // sleeps.
    if (!(banner = WavesHUD.get())) co_return;
    // Each frame blends from the current alpha, not from the start value: at 0.1 s half of the
    // remaining gap closes. The loop can end short of 1, hence the assignment after it.
    banner->alpha = std::lerp(banner->alpha, 1.0f, Clamp01(et / kBannerFadeSeconds));
    co_await NextFrame();
  }
  if (!(banner = WavesHUD.get())) co_return;
  banner->alpha = 1.0f;
  co_await Wait(UIDuration);
  for (float et = 0.0f; et < kBannerFadeSeconds; et += world().time().deltaTime()) {
    if (!(banner = WavesHUD.get())) co_return;
    banner->alpha = std::lerp(banner->alpha, 0.0f, Clamp01(et / kBannerFadeSeconds));
    co_await NextFrame();
  }
  if ((banner = WavesHUD.get())) banner->alpha = 0.0f;
}

GHAST_REGISTER_COMPONENT(WaveSpawner) {
  type.Field("Target", &WaveSpawner::Target);
  type.Field("maxSpawnDistance", &WaveSpawner::maxSpawnDistance);
  type.Field("UIDuration", &WaveSpawner::UIDuration);
  type.Field("WaveStartDelay", &WaveSpawner::WaveStartDelay);
  type.Field("_Waves", &WaveSpawner::_Waves);
  type.Field("_SpawnPoints", &WaveSpawner::_SpawnPoints);
  type.Field("_soundProperties", &WaveSpawner::_soundProperties);
  type.Field("tabCount", &WaveSpawner::tabCount);
  type.Field("GameWinOnEnd", &WaveSpawner::GameWinOnEnd);
  type.Method("StartWaveRoutine", &WaveSpawner::StartWaveRoutine);
}

}  // namespace ghast
