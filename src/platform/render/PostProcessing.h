#pragma once

#include "platform/core/Component.h"

namespace ghast {

// The post-processing stack of a camera (colour grading, bloom, vignette). Its enabled switch
// follows the world's post-processing setting (RenderSettings::SetPostProcessing): it takes the
// setting when it is created and every time the setting changes.
class PostProcessing final : public Behaviour {
 public:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace ghast
