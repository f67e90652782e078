/*
 * Registers the link component with reflection, exposing its two end transforms and its direction,
 * activation and area settings under string names.
 */
#include "platform/navigation/OffMeshLink.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(OffMeshLink) {
  type.Field("startTransform", &OffMeshLink::startTransform);
  type.Field("endTransform", &OffMeshLink::endTransform);
  type.Field("biDirectional", &OffMeshLink::biDirectional);
  type.Field("activated", &OffMeshLink::activated);
  type.Field("area", &OffMeshLink::area);
}

}  // namespace ghast
