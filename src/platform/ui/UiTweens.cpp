#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace ghast {

// The getters and setters hold plain pointers: a tween with a target stops before touching it
// once the target is destroyed.

TweenBuilder UiTweens::FadeAlpha(CanvasGroup& target, float end, float duration) {
  CanvasGroup* group = &target;
  return Tweens::TweenFloat(
      target, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, end,
      duration);
}

TweenBuilder UiTweens::FadeAlpha(Graphic& target, float end, float duration) {
  Graphic* graphic = &target;
  return Tweens::TweenFloat(
      target, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
      end, duration);
}

TweenBuilder UiTweens::TweenColor(Graphic& target, const Color& end, float duration) {
  Graphic* graphic = &target;
  return Tweens::TweenColor(
      target, [graphic] { return graphic->color; },
      [graphic](const Color& c) { graphic->color = c; }, end, duration);
}

}  // namespace ghast
