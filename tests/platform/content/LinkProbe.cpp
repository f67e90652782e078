// Registered here and referenced by nothing: the content tests find it only when the library
// holding it is linked whole.
#include "platform/core/Component.h"
#include "platform/reflection/Registration.h"

namespace ghast::testing {

class LinkProbe : public Behaviour {
 public:
  int value = 7;
};

GHAST_REGISTER_COMPONENT(LinkProbe) {
  type.Field("value", &LinkProbe::value);
}

}  // namespace ghast::testing
