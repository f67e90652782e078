/*
 * Builds the lure as a child object that serves twice: first as a trigger sphere that zombies
 * notice, then, renamed and retagged, as the marker they walk to. Start only schedules this;
 * EnableAudioTarget does the work and hands the sphere to Shrink, which runs over the following
 * frames.
 */
#include "zombies/AudioTarget.h"

#include <cmath>

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

namespace {
constexpr float kShrinkSeconds = 0.3f;

void SetLayerByName(SceneObject& object, std::string_view name) {
  // An unknown layer name gives a negative number, and the object then keeps the layer it has.
  if (const int layer = LayerMask::NameToLayer(name); layer >= 0) object.SetLayer(layer);
}
}  // namespace

void AudioTarget::Start() {
  StartRoutine(EnableWhenSettled());
}

Routine AudioTarget::EnableWhenSettled() {
  co_await Wait(0.5);
  // The flag is read after the wait, so a change made during that half second still counts.
  if (enableAtStart) EnableAudioTarget();
}

void AudioTarget::EnableAudioTarget() {
  SceneObject& trigger = world().CreateObject("AwarenessTrigger", &transform());
  trigger.transform().SetLocalPosition(Vector3(0.0f));
  SetLayerByName(trigger, "AwarenessTrigger");
  trigger.SetTag("AwarenessTrigger");
  auto* sphere = trigger.AddComponent<SphereCollider>();
  sphere->radius = AudioRange;
  sphere->isTrigger = true;
  if (clipToPlay) {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
      source = sceneObject().AddComponent<AudioSource>();
      source->playOnAwake = false;
    }
    // A group already set on an existing source is respected.
    if (!source->outputAudioMixerGroup)
      if (const AudioManager* audio = AudioManager::Instance.get())
        source->outputAudioMixerGroup = audio->envMixer;
    source->PlayOneShot(clipToPlay, 1.0f);
  }
  StartRoutine(Shrink(sphere));
}

// The sphere reaches out only in its first frames; what is left marks the spot to walk to.
Routine AudioTarget::Shrink(Ref<SphereCollider> sphere) {
  float t = 0.0f;
  while (t < kShrinkSeconds) {
    // The sphere can be destroyed between frames, so the reference is looked up again after each
    // wait.
    SphereCollider* collider = sphere.get();
    if (!collider) co_return;
    // Each step starts from the already reduced radius, so it falls faster than linearly. From 5
    // with frames of 0.1 s it goes 5, 3.33, 1.11.
    collider->radius = std::lerp(collider->radius, 0.0f, t / kShrinkSeconds);
    t += world().time().deltaTime();
    co_await NextFrame();
  }
  SphereCollider* collider = sphere.get();
  if (!collider) co_return;
  SceneObject& marker = collider->sceneObject();
  marker.SetName("Destination");
  marker.SetTag("Destination");
  SetLayerByName(marker, "Destination");
}

GHAST_REGISTER_COMPONENT(AudioTarget) {
  type.Field("enableAtStart", &AudioTarget::enableAtStart);
  type.Field("clipToPlay", &AudioTarget::clipToPlay);
  type.Field("AudioRange", &AudioTarget::AudioRange);
  type.Method("EnableAudioTarget", &AudioTarget::EnableAudioTarget);
}

}  // namespace ghast
