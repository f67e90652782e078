#pragma once

#include <string>

namespace ghast {

// A call a clip makes at a moment of its playback: `functionName` on every component of the
// animated object that has a method of that name. The argument is taken from the parameter
// that matches the method's kind (text, integer, float; a boolean method reads intParameter
// as true when it is not 0); a method without argument gets none.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0.0f;
};

}  // namespace ghast
