#pragma once

#include <string>

#include "platform/core/World.h"

namespace ghast {

// On an off-mesh link: the animator boolean a zombie raises to cross it from its start side and
// from its end side (matched against the zombie's OffmeshLinksAreas entries).
class OffMeshLinkIdentifier : public Behaviour {
 public:
  std::string startBoolName;
  std::string endBoolName;
};

}  // namespace ghast
