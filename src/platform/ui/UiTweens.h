#pragma once

#include "platform/core/Color.h"
#include "platform/tween/TweenBuilder.h"

namespace ghast {

class CanvasGroup;
class Graphic;

// One-line fades and colour tweens for the UI, over Tweens::TweenFloat and Tweens::TweenColor
// with the group or graphic as the target (the tween dies quietly with it). They start from the
// value the property has when the tween starts, run on game time with OutQuad like every tween,
// and hand back the builder for SetEase, SetUnscaledTime, SetDelay, OnComplete...:
//
//   UiTweens::FadeAlpha(*pausePanel, 1.0f, 0.25f).SetUnscaledTime();
//   UiTweens::FadeAlpha(*overlay, 0.0f, 0.5f).OnComplete([this] { overlay->SetEnabled(false); });
//
// Graphic tweens write `color`, never the widget tint, so a button keeps its pressed look while
// its image fades.
class UiTweens {
 public:
  // The group's `alpha`: a whole panel at once.
  static TweenBuilder FadeAlpha(CanvasGroup& target, float end, float duration);
  // The alpha of the graphic's `color`; red, green and blue stay as they are.
  static TweenBuilder FadeAlpha(Graphic& target, float end, float duration);
  static TweenBuilder TweenColor(Graphic& target, const Color& end, float duration);
};

}  // namespace ghast
