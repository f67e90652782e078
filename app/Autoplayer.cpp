#include "Autoplayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

namespace ghast {
namespace {

constexpr float kRadToDeg = 57.29578f;
// How close the crosshair must be before the bot pulls the trigger, in degrees.
constexpr float kFireCone = 2.5f;
constexpr float kFireRange = 45.0f;
// Zombies nearer than this make the bot back away; nearer than kStrafeRange it strafes.
constexpr float kBackAwayRange = 6.0f;
constexpr float kStrafeRange = 11.0f;
// At most this much mouse movement per frame, like a hand on a mouse.
constexpr float kMaxMouseDelta = 400.0f;
// Turning while searching for a target, degrees per frame.
constexpr float kSearchTurn = 3.0f;

float YawOf(const Vector3& d) { return std::atan2(d.x, d.z) * kRadToDeg; }
float PitchOf(const Vector3& d) {
  return std::asin(std::clamp(glm::normalize(d).y, -1.0f, 1.0f)) * kRadToDeg;
}
// The shortest signed turn from `from` to `to`, in (-180, 180].
float TurnBetween(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d <= -180.0f ? d + 360.0f : d;
}

// What the eyes can see through: everything but the player's own body and weapons.
std::uint32_t SightMask() { return ~LayerMask::GetMask({"Player", "Weapon", "Ignore Raycast"}); }

bool Standing(const SceneObject& head) {
  if (!head.activeInHierarchy()) return false;
  const Collider* c = head.GetComponent<Collider>();
  return c && c->enabled();
}

}  // namespace

Autoplayer::Autoplayer(World& world) : world_(world) {}

void Autoplayer::Hold(KeyCode key, bool down) {
  bool& held = held_[key];
  if (held == down) return;
  held = down;
  world_.GetOrAddSystem<InputSystem>().FeedKey(key, down);
}

void Autoplayer::ReleaseEverything() {
  for (auto& [key, down] : held_)
    if (down) Hold(key, false);
}

bool Autoplayer::FindTarget(const Vector3& eye, Target& target) const {
  bool found = false;
  for (SceneObject* head : world_.FindAllWithTag("GhastZombieHead")) {
    if (!Standing(*head)) continue;
    const Vector3 point = head->transform().position();
    const float distance = glm::length(point - eye);
    if (distance < 0.01f) continue;
    // In sight when the first thing on the line is a part of a zombie.
    RaycastHit hit;
    bool visible = true;
    if (Physics::Linecast(eye, point, hit, SightMask(), QueryTriggerInteraction::Ignore)) {
      const Collider* c = hit.collider.get();
      visible = c && (c->sceneObject().CompareTag("GhastZombie") ||
                      c->sceneObject().CompareTag("GhastZombieHead"));
    }
    const bool better = !found || (visible && !target.visible) ||
                        (visible == target.visible && distance < target.distance);
    if (better) {
      target = Target{point, distance, visible};
      found = true;
    }
  }
  return found;
}

float Autoplayer::NearestZombieDistance(const Vector3& position) const {
  float nearest = 1e9f;
  for (SceneObject* head : world_.FindAllWithTag("GhastZombieHead"))
    if (Standing(*head)) {
      Vector3 d = head->transform().position() - position;
      d.y = 0.0f;
      nearest = std::min(nearest, glm::length(d));
    }
  return nearest;
}

int Autoplayer::MagazineShown() const {
  const SceneObject* counter = world_.Find("currentWeaponCurrentAmmoText");
  if (!counter) return -1;
  const Text* text = counter->GetComponent<Text>();
  if (!text) return -1;
  int value = -1;
  const std::string& s = text->text;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  (void)end;
  return ec == std::errc() ? value : -1;
}

bool Autoplayer::BlockedToward(const Vector3& from, const Vector3& direction,
                               float distance) const {
  Vector3 flat{direction.x, 0.0f, direction.z};
  if (glm::length(flat) < 1e-4f) return false;
  return Physics::Raycast(from, glm::normalize(flat), distance, SightMask(),
                          QueryTriggerInteraction::Ignore);
}

void Autoplayer::Look(const Vector3& eye, const Vector3& forward, const Vector3* aimPoint) {
  InputSystem& input = world_.GetOrAddSystem<InputSystem>();
  const float yaw = YawOf(forward);
  const float pitch = PitchOf(forward);
  // The first frames: turn right at a steady rate, then hold still while the view settles, and
  // take the gain from how far it went.
  if (gain_ == 0.0f) {
    constexpr int kTurnFrames = 30, kSettleFrames = 12;
    constexpr float kTurnDelta = 10.0f;
    if (calibrationFrames_ == 0) calibrationStartYaw_ = yaw;
    ++calibrationFrames_;
    if (calibrationFrames_ <= kTurnFrames) {
      input.FeedMouseDelta({kTurnDelta, 0.0f});
      calibrationDelta_ += kTurnDelta;
      return;
    }
    if (calibrationFrames_ < kTurnFrames + kSettleFrames) return;
    const float turned = TurnBetween(calibrationStartYaw_, yaw);
    gain_ = std::abs(turned) > 1.0f ? turned / calibrationDelta_ : 0.5f;
    commandedYaw_ = yaw;
    commandedPitch_ = pitch;
  }
  if (++framesSinceResync_ >= 90) {
    framesSinceResync_ = 0;
    if (std::abs(TurnBetween(commandedYaw_, yaw)) > 3.0f) commandedYaw_ = yaw;
    if (std::abs(commandedPitch_ - pitch) > 3.0f) commandedPitch_ = pitch;
  }
  float yawError = kSearchTurn;
  float pitchError = -commandedPitch_;  // level the view while searching
  if (aimPoint) {
    const Vector3 wanted = *aimPoint - eye;
    yawError = TurnBetween(commandedYaw_, YawOf(wanted));
    pitchError = std::clamp(PitchOf(wanted), -70.0f, 70.0f) - commandedPitch_;
  }
  // Most of the gap each frame, as a steady hand would.
  Vector2 delta{0.5f * yawError / gain_, 0.5f * pitchError / std::abs(gain_)};
  delta = glm::clamp(delta, Vector2(-kMaxMouseDelta), Vector2(kMaxMouseDelta));
  input.FeedMouseDelta(delta);
  commandedYaw_ += delta.x * gain_;
  commandedPitch_ += delta.y * std::abs(gain_);
}

void Autoplayer::Move(const SceneObject& camera, const Target* target, float nearest) {
  const Vector3 body = camera.transform().position() - Vector3(0.0f, 0.8f, 0.0f);
  const Vector3 forward = camera.transform().forward();
  const Vector3 right = camera.transform().right();
  const double now = world_.time().unscaledTime();
  if (now >= nextStrafeSwitch_) {
    strafeSign_ = -strafeSign_;
    nextStrafeSwitch_ = now + 1.7;
  }
  if (BlockedToward(body, right * strafeSign_, 1.2f)) strafeSign_ = -strafeSign_;
  const bool close = target && nearest < kBackAwayRange;
  const bool near = target && nearest < kStrafeRange;
  const bool back = close && !BlockedToward(body, -forward, 1.5f);
  // A zombie out of sight behind cover: walk toward it until it shows.
  const bool seek = target && !target->visible && !BlockedToward(body, forward, 1.0f);
  Hold(KeyCode::S, back);
  Hold(KeyCode::W, seek && !back);
  Hold(KeyCode::D, near && strafeSign_ > 0.0f);
  Hold(KeyCode::A, near && strafeSign_ < 0.0f);
}

void Autoplayer::Think() {
  SceneObject* camera = world_.FindWithTag("MainCamera");
  if (!camera || !world_.FindWithTag("Player")) {
    gain_ = 0.0f;
    calibrationFrames_ = 0;
    calibrationDelta_ = 0.0f;
    ReleaseEverything();
    return;
  }
  const Vector3 eye = camera->transform().position();
  const Vector3 forward = camera->transform().forward();

  Target target;
  const bool haveTarget = FindTarget(eye, target);
  const Target* seen = haveTarget && target.visible ? &target : nullptr;
  Look(eye, forward, haveTarget ? &target.aimPoint : nullptr);

  bool fire = false;
  if (seen && seen->distance < kFireRange) {
    const Vector3 wanted = seen->aimPoint - eye;
    fire = std::abs(TurnBetween(YawOf(forward), YawOf(wanted))) < kFireCone &&
           std::abs(PitchOf(wanted) - PitchOf(forward)) < kFireCone;
  }
  // An empty magazine: let go of the trigger and tap the reload key.
  const int magazine = MagazineShown();
  if (magazine == 0) {
    fire = false;
    Hold(KeyCode::R, !reloadTapped_);
    reloadTapped_ = !reloadTapped_;
  } else {
    Hold(KeyCode::R, false);
    reloadTapped_ = false;
  }
  Hold(KeyCode::Mouse0, fire);
  Move(*camera, haveTarget ? &target : nullptr, NearestZombieDistance(eye));
}

}  // namespace ghast
