/*
 * Animates two fill bars and fades a set of canvas groups, each animation being a routine that
 * takes one step a frame. Health enters through Initialize or LerpSliders, becomes a fraction in
 * Fill and reaches the images through SetFill. The bar routines start each step from the live
 * fill, not from a stored start value, so routines that overlap act on the same bars. The fraction
 * is 0 while maximumHealth is 0, so a maximum has to be in place before the bars can show
 * anything.
 */
#include "player/gc_PlayerHealthManager.h"

#include <string_view>

#include "outcome/GameOver.h"
#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {
namespace {

// Linear and unclamped: factor 0 gives `from`, 1 gives `to`, and keeping the factor in range is up
// to the caller.
float Blend(float from, float to, float factor) {
  return from + (to - from) * factor;
}

float FillOf(const Ref<Image>& image) {
  const Image* i = image.get();
  return i ? i->fillAmount() : 0.0f;
}

void SetFill(const Ref<Image>& image, float amount) {
  if (Image* i = image.get()) i->SetFillAmount(amount);
}

Image* ImageNamed(World& world, std::string_view name) {
  SceneObject* object = world.Find(name);
  return object ? object->GetComponent<Image>() : nullptr;
}

// The play HUD's groups in fading order. The mobile controls exist only in touch builds; the
// others belong to every HUD, so a missing one is reported and left out.
std::vector<Ref<CanvasGroup>> HudGroups(World& world) {
  std::vector<Ref<CanvasGroup>> groups;
  for (std::string_view name : {"HUD", "Crosshair", "ScreenVignett"}) {
    SceneObject* object = world.Find(name);
    CanvasGroup* group = object ? object->GetComponent<CanvasGroup>() : nullptr;
    if (group)
      groups.emplace_back(group);
    else
      Log::Warning("gc_PlayerHealthManager: no canvas group on a HUD object named \"" +
                   std::string(name) + "\"");
  }
  // Looked up apart from the loop above so that its absence logs no warning.
  if (SceneObject* controls = world.Find("Mobile Controls Rig"))
    if (CanvasGroup* group = controls->GetComponent<CanvasGroup>()) groups.emplace_back(group);
  return groups;
}

}  // namespace

void gc_PlayerHealthManager::OnCreate() {
  Instance = this;
  if (!HealthSlider) HealthSlider = ImageNamed(world(), "HealthSlider");
  if (!DamageSlider) DamageSlider = ImageNamed(world(), "DamageSlider");
}

void gc_PlayerHealthManager::OnDestroy() {
  // Another manager may have taken Instance over in its own OnCreate; the check keeps this one
  // from clearing that reference.
  if (Instance.get() == this) Instance.Reset();
}

float gc_PlayerHealthManager::Fill(int health) const {
  // The casts keep the fraction: 30 of 100 gives 0.3, where integer division would give 0.
  return maximumHealth != 0 ? static_cast<float>(health) / static_cast<float>(maximumHealth) : 0.0f;
}

void gc_PlayerHealthManager::Initialize(int maxHealth, int currHealth) {
  maximumHealth = maxHealth;
  currentHealth = currHealth;
  SetFill(HealthSlider, 0.0f);
  SetFill(DamageSlider, 0.0f);
  StartRoutine(LerpHealthSlider(true));
}

void gc_PlayerHealthManager::LerpSliders(int newHealth) {
  // Set before the routine starts: an opening fill still in progress re-reads currentHealth each
  // frame and so turns toward the new value as well.
  currentHealth = newHealth;
  StartRoutine(LerpDamageSlider(Fill(newHealth)));
}

Routine gc_PlayerHealthManager::LerpHealthSlider(bool delay) {
  float t = 0.0f;
  if (delay) {
    while (t < 0.5f) {
      t += world().time().deltaTime();
      co_await NextFrame();
    }
    // The wait and the fill share t. Without the reset the fill would begin at a factor of about
    // 0.17 (0.5 / 3) instead of 0.
    t = 0.0f;
  }
  while (t < 3.0f) {
    // The factor grows while the start point moves along, so the bar runs ahead of a straight
    // line. From 0 toward 1 with one-second frames, the factors 0, 1/3 and 2/3 give fills of 0,
    // 0.33 and 0.78.
    SetFill(HealthSlider, Blend(FillOf(HealthSlider), Fill(currentHealth), t / 3.0f));
    t += world().time().deltaTime();
    co_await NextFrame();
  }
  // The last factor is below 1, so the health bar may stop just short of its target; copying its
  // real fill leaves both bars level.
  SetFill(DamageSlider, FillOf(HealthSlider));
}

Routine gc_PlayerHealthManager::LerpDamageSlider(float fillAmt) {
  // With the default duration of 0.2 the health bar gets 0.1 s and the damage bar then gets 0.2 s.
  // A duration of 0 skips both loops, so nothing is divided by zero and neither bar moves.
  const float drop = damageLerpDuration * 0.5f;
  float t = 0.0f;
  while (t < drop) {
    SetFill(HealthSlider, Blend(FillOf(HealthSlider), fillAmt, t / drop));
    t += world().time().deltaTime();
    co_await NextFrame();
  }
  t = 0.0f;
  while (t < damageLerpDuration) {
    // The target is the health bar's fill at this moment, not `fillAmt`, so the damage bar also
    // follows changes another routine makes.
    SetFill(DamageSlider,
            Blend(FillOf(DamageSlider), FillOf(HealthSlider), t / damageLerpDuration));
    t += world().time().deltaTime();
    co_await NextFrame();
  }
}

void gc_PlayerHealthManager::DisableUI() {
  // The list is passed by value because the routine lives on across frames, long after this call
  // has returned.
  StartRoutine(hideUI(HudGroups(world())));
  if (GameOver* gameOver = GameOver::Instance.get()) gameOver->EnableGameOver();
}

void gc_PlayerHealthManager::EnableUI() {
  StartRoutine(ShowUI(HudGroups(world())));
}

// Time advances only while a group takes its step, so an empty list has nothing to wait on.
Routine gc_PlayerHealthManager::hideUI(std::vector<Ref<CanvasGroup>> cg) {
  if (cg.empty()) co_return;
  float t = 0.0f;
  while (t < 1.0f) {
    for (const Ref<CanvasGroup>& group : cg) {
      if (CanvasGroup* g = group.get()) g->alpha = Blend(g->alpha, 0.0f, t);
      // Time moves on per group, not per round. With three groups and 0.1 s frames, the first
      // group is stepped at t = 0, 0.3, 0.6 and 0.9, the second at 0.1, 0.4 and so on.
      t += world().time().deltaTime();
      co_await NextFrame();
    }
  }
}

Routine gc_PlayerHealthManager::ShowUI(std::vector<Ref<CanvasGroup>> cg) {
  if (cg.empty()) co_return;
  float t = 0.0f;
  while (t < 1.0f) {
    for (const Ref<CanvasGroup>& group : cg) {
      // Blends from a fixed 0, unlike hideUI, which starts from the current alpha: a group's alpha
      // is simply t, whatever it was before.
      if (CanvasGroup* g = group.get()) g->alpha = Blend(0.0f, 1.0f, t);
      t += world().time().deltaTime();
      co_await NextFrame();
    }
  }
}

GHAST_REGISTER_COMPONENT(gc_PlayerHealthManager) {
  type.Field("currentHealth", &gc_PlayerHealthManager::currentHealth);
  type.Field("maximumHealth", &gc_PlayerHealthManager::maximumHealth);
  type.Field("damageLerpDuration", &gc_PlayerHealthManager::damageLerpDuration);
  type.Field("HealthSlider", &gc_PlayerHealthManager::HealthSlider);
  type.Field("DamageSlider", &gc_PlayerHealthManager::DamageSlider);
  type.Method("LerpSliders", &gc_PlayerHealthManager::LerpSliders);
  type.Method("DisableUI", &gc_PlayerHealthManager::DisableUI);
  type.Method("EnableUI", &gc_PlayerHealthManager::EnableUI);
}

}  // namespace ghast
